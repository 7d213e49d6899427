#!/usr/bin/env bash
# Runs the programs the mingw-w64 compiler driver starts (g++ -wrapper), sending its link step
# to lld: the driver's own linker needs about eight times the processor time to link a test
# program (the tests are most of a Windows build's links). The link step gets the linker's
# arguments; the driver's link-time optimisation plug-in, unused here, is left out.
program=$1
shift
if [ "$(basename "$program")" != collect2 ]; then
  exec "$program" "$@"
fi
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -plugin) shift ;;
    -plugin-opt=*) ;;
    *) args+=("$1") ;;
  esac
  shift
done
exec ld.lld "${args[@]}"
