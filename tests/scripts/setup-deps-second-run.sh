#!/bin/sh
# On a machine where setup-deps has run, a second run installs nothing and
# needs no network: it must exit 0 without calling apt (or sudo) at all.
src=${1:?usage: setup-deps-second-run.sh SOURCE_DIR}
fake=$(mktemp -d) || exit 2
trap 'rm -rf "$fake"' EXIT
for tool in apt-get apt apt-cache sudo; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\nexit 1\n' "$tool" "$fake" > "$fake/$tool"
    chmod +x "$fake/$tool"
done
PATH="$fake:$PATH" "$src/scripts/setup-deps"
rc=$?
if [ -s "$fake/calls" ]; then
    echo "second run called:"; cat "$fake/calls"
    exit 1
fi
[ $rc -eq 0 ] || { echo "second run exited $rc"; exit 1; }
echo "second run: nothing installed, no apt call"
