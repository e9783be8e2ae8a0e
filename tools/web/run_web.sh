#!/usr/bin/env bash
# ./run web: builds the browser build into build/web and serves it.
#   --build-only     build, do not serve
#   --host ADDR      serve on ADDR (127.0.0.1); any other than loopback is served over HTTPS
#                    with a self-signed certificate, as a phone's tilt, wake lock and storage
#                    need a secure page
#   --port N         serve on port N (8080)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
host=127.0.0.1 port=8080 build_only=0
while [[ $# -gt 0 ]]; do
    case "$1" in
        --build-only) build_only=1 ;;
        --host) host="${2:?--host needs an address}"; shift ;;
        --port) port="${2:?--port needs a number}"; shift ;;
        *) echo "usage: ./run web [--build-only] [--host ADDR] [--port N]" >&2; exit 2 ;;
    esac
    shift
done
[[ "$port" =~ ^[0-9]+$ && "$port" -ge 1 && "$port" -le 65535 ]] || {
    echo "./run web: --port takes a number from 1 to 65535, not \"$port\"" >&2
    exit 2
}
"$root/tools/web/build.sh" "$root/build/web"
[[ $build_only -eq 1 ]] && { echo "built into $root/build/web"; exit 0; }

args=(--dir "$root/build/web" --host "$host" --port "$port")
if [[ "$host" != 127.* && "$host" != localhost && "$host" != ::1 ]]; then
    cert="$root/build/web-cert"
    if [[ ! -f "$cert/cert.pem" ]]; then
        mkdir -p "$cert"
        openssl req -x509 -newkey rsa:2048 -nodes -days 365 -subj "/CN=trailpark" \
            -keyout "$cert/key.pem" -out "$cert/cert.pem" 2>/dev/null
    fi
    args+=(--cert "$cert/cert.pem" --key "$cert/key.pem")
fi
exec python3 "$root/tools/web/serve.py" "${args[@]}"
