#!/usr/bin/env bash
# The Debian package of the default build (build/), checked by Debian's own tools: the menu entry
# and the AppStream metadata validate, lintian finds no error, and the unpacked package runs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

cpack --preset default
deb=$(ls -t build/pelnor_*.deb | head -n 1)
desktop-file-validate assets/desktop/org.pelnor.Pelnor.desktop
appstreamcli validate --no-net assets/desktop/org.pelnor.Pelnor.metainfo.xml
# Warnings and notes are printed for a look; only an error fails.
lintian --fail-on error --info "$deb"
ctest --preset default -L package
