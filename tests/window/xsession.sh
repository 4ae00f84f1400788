# A throwaway X session for the window checks, sourced by .ci/first-run.sh and
# tests/window/x11.sh: a work folder removed at exit (KEEP=1 keeps it), the processes listed in
# `pids` ended at exit, `fail` (one line, prefixed with $xsession_name), and `start_xvfb SIZE`,
# which starts a virtual X server of SIZE (WxHxDEPTH) and exports its DISPLAY.
xsession_name=${xsession_name:-xsession}
work=$(mktemp -d)
pids=()
xsession_cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [[ -n ${KEEP:-} ]] && echo "$xsession_name: kept $work" >&2 || rm -rf "$work"
}
trap xsession_cleanup EXIT
fail() {
  echo "$xsession_name: $*" >&2
  exit 1
}
start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
}
