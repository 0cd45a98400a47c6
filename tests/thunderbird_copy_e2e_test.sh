#!/usr/bin/env bash
# The window's copy sent as a plain-text mail. The real window, under a
# private Xvfb, draws a Japanese chart with negative values and Alt+O copies
# it; Thunderbird, with a profile of local folders only (one identity, no
# mail account, nothing sent anywhere), opens a plain-text composer, Ctrl+V
# pastes the copy, and "Send Later" (Ctrl+Shift+Enter) puts the message in
# the outbox ("Unsent Messages"). The message's body must be the chart,
# line for line, with no empty line that the chart does not have.
# The same chart with CR LF line ends, as the copy had them before, is sent
# the same way and must come out with an empty line after every line, so
# the test is known to see the fault it guards against.
#
# Usage: thunderbird_copy_e2e_test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
source "$here/spreadsheet_session.sh"
begin_window_test "$1"

command -v thunderbird >/dev/null ||
  fail "thunderbird is missing: run scripts/install-deps"

table=$'東京,12\n大阪,-7\n名古屋,3.5\nNagoya,-2\n'
# Narrower than the composer's wrap at 72 characters, which is not the
# copy's to test.
printf '%s\r\n' '[Table]' '1,0=東京' '1,1=12' '2,0=大阪' '2,1=-7' \
  '3,0=名古屋' '3,1=3.5' '4,0=Nagoya' '4,1=-2' '[Setting]' \
  '幅（半角文字数）：=40' | iconv -f UTF-8 -t CP932 >"$work/quillmark.INI"
printf '%s' "$table" | "$build/quillmark-chart" --width 40 >"$work/chart"

start_window "$build/quillmark" "$work"
xdotool windowfocus --sync "$WINDOW"
copy_rendered_chart >"$work/copied"
cmp -s "$work/chart" "$work/copied" || {
  diff -u "$work/chart" "$work/copied" >&2 || true
  fail "the copied chart is not quillmark-chart's"
}

# A profile of local folders with one identity, which may compose and send
# later; the composer writes plain text. Everything Thunderbird keeps goes
# under the test's folder.
profile=$work/thunderbird-profile
outbox="$profile/Mail/Local Folders/Unsent Messages"
mkdir -p "$profile/Mail/Local Folders" "$work/home"
cat >"$profile/user.js" <<'EOF'
user_pref("mail.accountmanager.accounts", "account1");
user_pref("mail.accountmanager.defaultaccount", "account1");
user_pref("mail.accountmanager.localfoldersserver", "server1");
user_pref("mail.account.account1.server", "server1");
user_pref("mail.account.account1.identities", "id1");
user_pref("mail.identity.id1.useremail", "sender@example.invalid");
user_pref("mail.identity.id1.fullName", "Sender");
user_pref("mail.identity.id1.compose_html", false);
user_pref("mail.identity.id1.valid", true);
user_pref("mail.server.server1.type", "none");
user_pref("mail.server.server1.hostname", "Local Folders");
user_pref("mail.server.server1.name", "Local Folders");
user_pref("mail.server.server1.userName", "nobody");
user_pref("mail.server.server1.directory-rel", "[ProfD]Mail/Local Folders");
user_pref("mail.shell.checkDefaultClient", false);
user_pref("mail.provider.enabled", false);
user_pref("mailnews.start_page.enabled", false);
user_pref("mail.rights.version", 1);
user_pref("app.update.enabled", false);
user_pref("datareporting.policy.dataSubmissionPolicyBypassNotification", true);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
EOF
HOME=$work/home start_clipboard_program thunderbird --profile "$profile" \
  --no-remote >"$work/thunderbird.log" 2>&1
main=$(find_window 'Mozilla Thunderbird$' 90)
sleep 2

# Writes a message with the clipboard as its body and sends it later; waits
# until the outbox holds $1 messages.
send_clipboard_later() {
  local count=$1 compose tries
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+n
  compose=$(find_window '^Write: ' 60)
  xdotool windowfocus --sync "$compose"
  sleep 1
  xdotool type 'reader@example.invalid'
  xdotool key alt+s
  xdotool type 'chart'
  xdotool key Return ctrl+v
  sleep 1
  xdotool key ctrl+shift+Return
  for ((tries = 0; tries < 100; ++tries)); do
    [[ -f $outbox ]] && (($(grep -c '^From ' "$outbox") == count)) && return 0
    sleep 0.2
  done
  cat "$work/thunderbird.log" >&2
  fail "message $count never reached the outbox"
}

# Prints the body of message $1 of the outbox as a reader gets it: its CR LF
# line ends as lines, the space that format=flowed stuffs before a line
# that starts with one taken away, and the empty line that ends the
# message in the mailbox left out.
message_body() {
  awk -v wanted="$1" '
    { sub(/\r$/, "") }
    /^From / { ++message; in_body = 0; next }
    message != wanted { next }
    in_body { sub(/^ /, ""); body[++lines] = $0; next }
    $0 == "" { in_body = 1 }
    END {
      while (lines > 0 && body[lines] == "") --lines
      for (i = 1; i <= lines; ++i) print body[i]
    }' "$outbox"
}

send_clipboard_later 1
message_body 1 >"$work/sent"
cmp -s "$work/chart" "$work/sent" || {
  diff -u "$work/chart" "$work/sent" >&2 || true
  fail "the sent plain-text mail is not the copied chart"
}

put_on_clipboard "$(sed 's/$/\r/' "$work/chart")"
send_clipboard_later 2
message_body 2 >"$work/sent-crlf"
sed 's/$/\n/' "$work/chart" | sed '$d' >"$work/torn"
cmp -s "$work/torn" "$work/sent-crlf" || {
  diff -u "$work/torn" "$work/sent-crlf" >&2 || true
  fail "the chart with CR LF line ends should come out with an empty line after every line"
}
echo "thunderbird: the copied chart went out line for line; with CR LF it had an empty line after each line"
