#!/usr/bin/env bash
# Makes docs/report-config.png and docs/report-history.png, the first page of the configuration report
# of the demo configuration and of the history report of a demonstration day, for the README: the
# reports' own builders drawn as the preview shows them, on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
dir=$(scripts/build.sh --target report_pictures | tail -n 1)
mkdir -p docs
QT_QPA_PLATFORM=offscreen "$dir/bin/report_pictures" docs
