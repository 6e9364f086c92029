#!/bin/sh
# Installs the Debian packages named on the command line that are not installed yet.
# As root it runs apt-get itself; otherwise it prints the one command to run and fails.
missing=""
if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "ensure_deps: not a Debian system; make sure these are installed: $*" >&2
    exit 0
fi
for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    echo "Installing:$missing"
    apt-get update -qq || exit 1
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing || exit 1
else
    echo "Some packages are missing. Run this once, then try again:"
    echo "    sudo apt-get install$missing"
    exit 1
fi
