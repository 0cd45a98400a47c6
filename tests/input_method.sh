# A real Japanese input method for the tests under Xvfb: fcitx5 with Mozc on
# a private D-Bus session bus, and the keys a person types through it, sent
# with xdotool to the focused window. Source it after start_x_session (it
# needs DISPLAY):
#
#   start_input_method DIR   starts the bus and fcitx5 with Mozc switched on,
#                            their files in a folder of their own named in
#                            DIR/input_method, and exports the
#                            variables that lead GTK (Chromium, Firefox,
#                            WebKitGTK) and Qt programs started after it to
#                            fcitx5; they are also written to DIR/environment,
#                            one NAME=VALUE a line
#   type_kana ROMAJI         types ROMAJI ("toukyou") into the focused field
#                            once Mozc is on there, which composes it as kana
#                            (とうきょう), still open
#   convert_kana             Space: Mozc converts the kana (東京)
#   commit_conversion        Enter: the conversion goes into the field
#   input_method_off, input_method_on
#                            switch Mozc off (keys type themselves: digits)
#                            and on again in the focused field
#   stop_input_method DIR    ends fcitx5, Mozc's server and the bus
#
# fcitx5 rather than ibus: its configuration is two plain files, read at its
# start, where ibus keeps its engines in dconf; its modules for GTK 3 and
# Qt 6 are Debian packages. Mozc's server refuses to run as root,
# so under root fcitx5 runs as the user "nobody", and the bus, which is
# root's, lets that user in.

# The user fcitx5 and Mozc run as: "nobody" under root, else the caller.
input_method_user() {
  if (($(id -u) == 0)); then echo nobody; else id -un; fi
}

start_input_method() {
  local dir user tries as_user=()
  user=$(input_method_user)
  for tool in fcitx5 fcitx5-remote dbus-daemon dbus-send setpriv xdotool; do
    command -v "$tool" >/dev/null ||
      { echo "$tool is missing: run scripts/install-deps" >&2; return 1; }
  done
  # A folder apart from the caller's, which the input method's user must
  # reach: its home and the bus's socket are there.
  dir=$(mktemp -d)
  echo "$dir" >"$1/input_method"
  mkdir -p "$dir/bus" "$dir/home/.config/fcitx5" "$dir/run"
  chmod 755 "$dir" "$dir/bus"
  chmod 700 "$dir/run"
  cat >"$dir/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  # One group, US keys and Mozc, Mozc on in every new field.
  cat >"$dir/home/.config/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF
  cat >"$dir/home/.config/fcitx5/config" <<'EOF'
[Behavior]
ActiveByDefault=True
ShareInputState=No
EOF
  chown -R "$user:" "$dir/home" "$dir/run"

  dbus-daemon --config-file="$dir/bus.conf" --nofork --print-address=3 \
    3>"$dir/address" >"$dir/bus.log" 2>&1 &
  echo $! >"$dir/bus.pid"
  for ((tries = 0; tries < 100; ++tries)); do
    [[ -s $dir/address ]] && break
    sleep 0.05
  done
  [[ -s $dir/address ]] || { echo "the D-Bus session bus did not start" >&2; return 1; }
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$dir/address")

  if [[ $user != "$(id -un)" ]]; then
    as_user=(setpriv --reuid="$user" --regid="$(id -gn "$user")" --clear-groups)
  fi
  # Its own process group, so that the stop ends Mozc's server, its child,
  # with it. Left out: the clipboard history, which would hold the X
  # clipboard the tests read, and what needs a desktop session.
  setsid "${as_user[@]}" env HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" \
    XDG_RUNTIME_DIR="$dir/run" \
    fcitx5 --disable=clipboard,wayland,waylandim,kimpanel,notificationitem,notifications \
    >"$dir/fcitx5.log" 2>&1 &
  echo $! >"$dir/fcitx5.pid"
  for ((tries = 0; tries < 200; ++tries)); do
    [[ $(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null) == *'boolean true'* ]] &&
      break
    sleep 0.05
  done
  ((tries < 200)) || { echo "fcitx5 did not start; see $dir/fcitx5.log" >&2; return 1; }

  export GTK_IM_MODULE=fcitx QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
  printf '%s\n' "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" \
    GTK_IM_MODULE=fcitx QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx >"$1/environment"
}

# fcitx5-remote prints the focused field's state: 2 when Mozc is on there.
# A field that has just got the focus gets its input context a moment
# later, and keys typed before then skip the input method.
wait_for_input_method() {
  local tries
  for ((tries = 0; tries < 200; ++tries)); do
    [[ $(fcitx5-remote 2>/dev/null) == 2 ]] && return 0
    sleep 0.05
  done
  echo "the input method is not on in the focused field" >&2
  return 1
}

type_kana() {
  wait_for_input_method
  xdotool type --delay 40 "$1"
}

convert_kana() {
  xdotool key space
}

commit_conversion() {
  xdotool key Return
}

input_method_off() {
  wait_for_input_method
  fcitx5-remote -c
}

input_method_on() {
  fcitx5-remote -o
  wait_for_input_method
}

stop_input_method() {
  local dir tries
  [[ -s $1/input_method ]] || return 0
  dir=$(cat "$1/input_method")
  # fcitx5's group, Mozc's server in it, then the bus; each gone before
  # their folder goes, which they write into until they end.
  stop_processes "-$(cat "$dir/fcitx5.pid")"
  stop_processes "$(cat "$dir/bus.pid")"
  rm -rf "$dir" "$1/input_method"
}

# Ends the process or process group (-PGID) $1 and waits at most 5 seconds
# for it to go, then kills it.
stop_processes() {
  local tries
  kill -- "$1" 2>/dev/null || return 0
  for ((tries = 0; tries < 100; ++tries)); do
    kill -0 -- "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -KILL -- "$1" 2>/dev/null || true
}
