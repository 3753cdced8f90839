# Sourced by the scripts that need the simulated finance site.
# start_sitesim BIN_DIR [ARGS...]: starts candora-sitesim on a free loopback
# port, sets SITESIM_PID and SITESIM_URL and points candora's three hosts at it.
start_sitesim() {
  local bin=$1; shift
  local log
  log=$(mktemp)
  "$bin/candora-sitesim" --port 0 "$@" >"$log" 2>&1 &
  SITESIM_PID=$!
  SITESIM_URL=""
  for _ in $(seq 1 100); do
    SITESIM_URL=$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$log" || true)
    [ -n "$SITESIM_URL" ] && break
    sleep 0.1
  done
  if [ -z "$SITESIM_URL" ]; then
    echo "candora-sitesim did not start" >&2
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
  export CANDORA_PRICE_HOST=$SITESIM_URL CANDORA_RANKING_HOST=$SITESIM_URL CANDORA_PROFILE_HOST=$SITESIM_URL
  export no_proxy=127.0.0.1,localhost NO_PROXY=127.0.0.1,localhost
}
