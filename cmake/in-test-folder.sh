#!/bin/sh
# Runs a test's command in the test's own folder, made first, beside the links by which the tests
# reach the build and the tree (FW_TEST_ROOT in cmake/Ferrowyn.cmake).
# Usage: in-test-folder.sh ROOT FOLDER BUILD SOURCE COMMAND [ARGUMENT...]
root=$1
folder=$2
build=$3
source=$4
shift 4
mkdir -p "$root/$folder" || exit 1
# Whichever test comes first makes them; one made meanwhile by another test is as good. -n: a
# link that another test made meanwhile is a name taken, not a folder to put a link in.
[ -L "$root/build" ] || ln -sn "$build" "$root/build" 2>/dev/null
[ -L "$root/source" ] || ln -sn "$source" "$root/source" 2>/dev/null
cd "$root/$folder" && exec "$@"
