#!/usr/bin/env bash
# Makes docs/screenshot.png and docs/screenshot-fr.png, the pictures of the main window in the README: the program started on the
# simulated unit, logged in, the configuration read from the unit, drawn on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
dir=$(scripts/build.sh --target main_window_screenshot tavo_text_database tavo_settings_database tavo_help tavo_demo_config | tail -n 1)
mkdir -p docs
QT_QPA_PLATFORM=offscreen "$dir/bin/main_window_screenshot" docs/screenshot.png English
QT_QPA_PLATFORM=offscreen "$dir/bin/main_window_screenshot" docs/screenshot-fr.png Français
