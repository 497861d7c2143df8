#!/usr/bin/env bash
# portico side by side with nginx, both on 127.0.0.1 and both forwarding commands to the same
# stand-in script server (bench_portico_peer), measured with wrk at 1 and 16 connections; then
# the same for a static file. Prints both figures and their ratio.
#   bench/portico_wrk.sh [SECONDS]   seconds per wrk run (default 10); builds what it needs
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
build=${PORTICO_BENCH_BUILD:-build/portico-release}

for tool in wrk nginx curl python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/deps.sh installs it)" >&2; exit 2; }
done
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target portico bench_portico_peer -j2 >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
await_url() {
  for _ in $(seq 200); do curl -s -o /dev/null "$1" && return 0; sleep 0.05; done
  echo "nothing answers on $1" >&2; exit 1
}

# The stand-in script server.
"$build/bin/bench_portico_peer" 0 > "$work/peer.out" &
pids+=($!)
for _ in $(seq 200); do grep -q '^port ' "$work/peer.out" 2>/dev/null && break; sleep 0.05; done
peer_port=$(awk '/^port /{print $2}' "$work/peer.out")

# One static page for both servers.
mkdir -p "$work/www"
python3 -c 'print("<!DOCTYPE html><html><body>" + "portico " * 256 + "</body></html>")' > "$work/www/static.html"

# portico, installed below a Quillane folder, with its configuration in its own folder.
mkdir -p "$work/Quillane/bin" "$work/config/Orvandel/Quillane/addinConfigs" "$work/run"
ln -s "$PWD/$build/bin/portico" "$work/Quillane/bin/portico"
portico_port=$(free_port)
cat > "$work/config/Orvandel/Quillane/addinConfigs/kvJServerAddin.xml" <<XML
<addinmanager><quillane><webservice>
<kvJServerAddin port="$peer_port"/>
<portico host="localhost" port="$portico_port"><rootDirectory path="$work/www"/></portico>
</webservice></quillane></addinmanager>
XML
XDG_CONFIG_DIRS="$work/config" PORTICO_RUNTIME_DIR="$work/run" \
  "$work/Quillane/bin/portico" -e > /dev/null 2> "$work/portico.log" &
pids+=($!)

# nginx: one worker (portico is one thread), keep-alive to the same script server.
nginx_port=$(free_port)
user_line=""
[ "$(id -u)" -eq 0 ] && user_line="user root root;"
mkdir -p "$work/nginx"
cat > "$work/nginx/nginx.conf" <<CONF
$user_line
worker_processes 1;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body; proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi; uwsgi_temp_path $work/nginx/uwsgi; scgi_temp_path $work/nginx/scgi;
  upstream script { server 127.0.0.1:$peer_port; keepalive 32; }
  server {
    listen 127.0.0.1:$nginx_port;
    location = /static.html { root $work/www; }
    location / {
      proxy_pass http://script;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      add_header Access-Control-Allow-Origin *;
    }
  }
}
CONF
nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" &
pids+=($!)

await_url "http://127.0.0.1:$portico_port/static.html"
await_url "http://127.0.0.1:$nginx_port/static.html"

cat > "$work/command.lua" <<'LUA'
wrk.method = "POST"
wrk.body = '{"cmd":"getProperty","args":{"handle":"1F3","name":"Length"}}'
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Connection"] = "keep-alive"
LUA
cat > "$work/static.lua" <<'LUA'
wrk.headers["Connection"] = "keep-alive"
LUA

# Both answers must be the echoed command before anything is measured.
for port in "$portico_port" "$nginx_port"; do
  answer=$(curl -s --data-binary '{"cmd":"check"}' "http://127.0.0.1:$port/")
  [ "$answer" = '{"cmd":"check"}' ] || { echo "unexpected answer on port $port: $answer" >&2; exit 1; }
done

# measure URL CONNECTIONS SCRIPT -> "requests/s mean-latency-us"
measure() {
  wrk -t1 -c"$2" -d"${seconds}s" -s "$3" "$1" | awk '
    function us(v) { if (v ~ /us$/) return v + 0; if (v ~ /ms$/) return v * 1000; if (v ~ /s$/) return v * 1000000; return v }
    /^ +Latency/ { latency = us($2) }
    /^Requests\/sec/ { rate = $2 }
    /Non-2xx|Socket errors/ { errors = errors $0 }
    END { if (errors != "") print "errors:" errors > "/dev/stderr"; printf "%.0f %.1f\n", rate, latency }'
}

warm() { wrk -t1 -c4 -d1s -s "$2" "$1" > /dev/null; }
warm "http://127.0.0.1:$portico_port/" "$work/command.lua"
warm "http://127.0.0.1:$nginx_port/" "$work/command.lua"

declare -A rate latency
for kind in command static; do
  path=/; [ "$kind" = static ] && path=/static.html
  for conns in 1 16; do
    read -r rate[portico,$kind,$conns] latency[portico,$kind,$conns] < <(measure "http://127.0.0.1:$portico_port$path" "$conns" "$work/$kind.lua")
    read -r rate[nginx,$kind,$conns] latency[nginx,$kind,$conns] < <(measure "http://127.0.0.1:$nginx_port$path" "$conns" "$work/$kind.lua")
  done
done

ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }
echo "portico and nginx on 127.0.0.1, wrk -t1, ${seconds} s per run, $(nproc) cores"
printf '%-28s %14s %14s %8s\n' "" portico nginx ratio
for kind in command static; do
  for conns in 1 16; do
    p=${rate[portico,$kind,$conns]}; n=${rate[nginx,$kind,$conns]}
    printf '%-28s %14s %14s %8s\n' "$kind, $conns conn, req/s" "$p" "$n" "$(ratio "$p" "$n")"
    p=${latency[portico,$kind,$conns]}; n=${latency[nginx,$kind,$conns]}
    printf '%-28s %14s %14s %8s\n' "$kind, $conns conn, mean us" "$p" "$n" "$(ratio "$p" "$n")"
  done
done
echo
echo "goal: command round trip at 1 connection within 1.2x of nginx: $(ratio "${latency[portico,command,1]}" "${latency[nginx,command,1]}")x"
echo "goal: portico at 16 connections / nginx at 1 connection >= 1: $(ratio "${rate[portico,command,16]}" "${rate[nginx,command,1]}")"
