#!/bin/bash
# The download lookup against an exchange that trickles, in the real kavrel (classic arrangement)
# on an X server of the test's own, over a copy of the installation run.sh makes; the exchange is
# a small python3 server of the test's own on 127.0.0.1 that sends the document's headers at once
# and then one byte of it a second (never silent long enough for a time-out between bytes). The
# exchange's address and the lookup's time limit (4 seconds) are stored as their settings;
# message boxes are answered OK and logged (VELDARO_MESSAGE_BOX_ANSWERS). The program has run
# before (no first run's set-up helper) and ends without asking.
#   cancel   a window says the store is looked up; its Cancel, clicked, closes it and the exchange
#            is sent no more bytes; no message comes.
#   limit    the same again in a new run, waited for: the lookup ends at the time limit, with the
#            message that the exchange did not answer within 4 seconds, after a few bytes only.
# Pictures: tests/download/download_waiting.png, download_limit.png.
set -euo pipefail
here=$(dirname "$0")
source "$here/kavrel_installation.sh"
source "$here/screens_dump.sh"
screens_shipped_setup "$1" download
trap 'kill "${server_pid:-}" 2>/dev/null || true; screens_end_of_run' EXIT
kavrel_env=("VELDARO_MESSAGE_BOX_ANSWERS=ok")

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# Each request's bytes sent so far go to $dir/sent.N (N counting the requests from 1).
python3 - "$port" "$dir" >"$dir/server.txt" 2>&1 <<'PYTHON' &
import http.server
import sys
import threading
import time

port, folder = int(sys.argv[1]), sys.argv[2]
count = [0]
lock = threading.Lock()


class Trickle(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with lock:
            count[0] += 1
            number = count[0]
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", "100")
        self.end_headers()
        self.wfile.flush()
        sent = 0
        try:
            for _ in range(100):
                time.sleep(1)
                self.wfile.write(b"x")
                self.wfile.flush()
                sent += 1
                with open(f"{folder}/sent.{number}", "w") as f:
                    f.write(str(sent))
        except OSError:
            pass

    def log_message(self, *arguments):
        pass


http.server.ThreadingHTTPServer(("127.0.0.1", port), Trickle).serve_forever()
PYTHON
server_pid=$!
for _ in $(seq 100); do python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break; sleep 0.1; done
"$dir/tests/preferences_dump" --store "$dir/VAK.DAT" --set-text "Exchange Address=http://127.0.0.1:$port" \
  --set-integer "Exchange Time Limit=4" --set-integer "Have Run Application=1" --set "Confirm exit=0" >/dev/null
sent() { cat "$dir/sent.$1" 2>/dev/null || echo 0; }

# The lookup (global command 270, which the bookshelf buttons' menus offer as "Download new
# material") is started by a start-up macro; what the reader does while it waits is tested.
printf '%s\n' "@ download @" "EXECUTE SCRIPT_DOWNLOAD" > "$dir/run/download.mac"
screens_x 1024x768

# ---- cancel
screens_start @download.mac /CLASSIC
wait_present 'dialog Download_Wait_Dialog'
wait_present 'button Cancel_Button'
for _ in $(seq 1 50); do [ "$(sent 1)" -ge 1 ] && break; sleep 0.1; done
picture download_waiting
click "$(rect 'button Cancel_Button')"
wait_shown 'dialog Download_Wait_Dialog' none
# Counted once the window has gone (a loaded machine may take a while to handle the click).
clicked=$(sent 1)
holds_for "cancel: the exchange no longer read" 3 '[ "$(sent 1)" -le $((clicked + 1)) ]'
after=$(sent 1)
echo "cancel: $clicked bytes sent when the window went, $after three seconds later"
# The byte under way when the connection closed may still count.
[ "$after" -le $((clicked + 1)) ] || { echo "cancel: the exchange was still read after Cancel"; fail=1; }
grep -aq "Download: the lookup was cancelled" "$log" || { echo "cancel: the log does not say the lookup was cancelled"; fail=1; }
! grep -aq "Message box answered:" "$log" || { echo "cancel: a message came: $(grep -a 'Message box answered:' "$log")"; fail=1; }

screens_quit

# ---- limit
screens_start @download.mac /CLASSIC
wait_present 'dialog Download_Wait_Dialog'
# The message's lines stand on lines of their own in the log.
kavrel_log_wait limit 'Message box answered:  | Cannot connect to Zelvo' 60 >/dev/null || true
kavrel_log_wait limit "^The exchange at http://127.0.0.1:$port did not answer within 4 seconds\. |  -> OK" 10 >/dev/null || true
wait_shown 'dialog Download_Wait_Dialog' none
picture download_limit
holds_for "limit: the exchange no longer read" 2 '[ "$(sent 2)" -le 6 ]'
limited=$(sent 2)
echo "limit: $limited bytes sent before the time limit ended the lookup"
[ "$limited" -ge 1 ] && [ "$limited" -le 6 ] || { echo "limit: $limited bytes were sent"; fail=1; }
screens_quit
for p in "$screens"/download_*.png; do echo "picture $p"; done
exit "$fail"
