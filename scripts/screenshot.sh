#!/usr/bin/env bash
# Makes the pictures of the README, drawn on Qt's offscreen platform, in English and in French: the main
# window (docs/screenshot.png, docs/screenshot-fr.png) started on the simulated unit, logged in, the
# configuration read from the unit; then the question before writing it back with two changes
# (docs/write-question.png, docs/write-question-fr.png).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
dir=$(scripts/build.sh --target main_window_screenshot tavo_text_database tavo_settings_database tavo_help tavo_demo_config | tail -n 1)
mkdir -p docs
QT_QPA_PLATFORM=offscreen "$dir/bin/main_window_screenshot" docs/screenshot.png English docs/write-question.png
QT_QPA_PLATFORM=offscreen "$dir/bin/main_window_screenshot" docs/screenshot-fr.png Français docs/write-question-fr.png
