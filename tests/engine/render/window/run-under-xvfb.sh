#!/bin/sh
# Runs a windowed test binary on a virtual X display. Skips (exit 77) only when xvfb-run is missing.
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (the xvfb and xauth packages provide it)"
  exit 77
fi
# -noreset: the suite opens several windows one after another, and a server resetting after its last
# client left refuses the next one for a moment.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
