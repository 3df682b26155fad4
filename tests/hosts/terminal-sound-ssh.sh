#!/usr/bin/env bash
# The README's recipe for sound over SSH, for real: an sshd of the test's own on 127.0.0.1 (its
# own port, host key, user key and configuration), a sound server at the player's end, and in
# a tmux pane
#   ssh -t -R SOCKET:$XDG_RUNTIME_DIR/pulse/native 127.0.0.1 PULSE_SERVER=unix:SOCKET molventarik
# The server is PulseAudio, handing its clients shared memory as a desktop's does, or PipeWire
# with its PulseAudio server. The game, on the far side of the connection, turns the shared
# memory off itself (a forwarded socket cannot carry it), and its melody is heard on the
# server's sink; it says nothing about being silent.
# Usage: terminal-sound-ssh.sh GAME_BINARY pulseaudio|pipewire. Exit 77 when sshd, ssh, tmux,
# the server, parec or python3 is missing.
set -euo pipefail

sshd=$(command -v sshd || echo /usr/sbin/sshd)
{ [ -x "$sshd" ] && command -v ssh >/dev/null && command -v ssh-keygen >/dev/null; } ||
  { echo "skipped: sshd, ssh or ssh-keygen (openssh-server, openssh-client) is not installed"; exit 77; }
source "$(dirname "$0")/tmux-sound-session.bash" "$1" terminal-sound-ssh
kind=${2:-pulseaudio}
[ "$kind" = pulseaudio ] || pipewire_present || { echo "skipped: pipewire, pipewire-pulse or wireplumber is not installed"; exit 77; }
server=$work/server
end_sshd() {
  if [ -f "$work/sshd.pid" ]; then kill "$(cat "$work/sshd.pid")" 2>/dev/null || true; fi
}
trap 'end_sshd; end_sound_session' EXIT

# The server's own keys and configuration; a port the system has free just now.
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/user_key"
cp "$work/user_key.pub" "$work/authorized_keys"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PidFile $work/sshd.pid
UsePAM no
StrictModes no
PasswordAuthentication no
KbdInteractiveAuthentication no
AllowStreamLocalForwarding yes
StreamLocalBindUnlink yes
PermitUserEnvironment no
CONFIG
mkdir -p /run/sshd 2>/dev/null || true
"$sshd" -f "$work/sshd_config" -E "$work/sshd.log"
wait_until 10 "sshd did not start: $(tail -3 "$work/sshd.log" 2>/dev/null)" \
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)"

if [ "$kind" = pipewire ]; then
  start_pipewire_server "$server" || fail "no PipeWire"
else
  start_sound_server "$server" shared-memory || fail "no sound server"
fi
keep_sink_running "$server"
record_sound_server "$server" "$work/heard.raw"

# The far side's home is the test's, so that libpulse's files stay in the work folder.
mkdir -p "$work/game" "$work/far-home"
panes+=(game)
forwarded=$work/pulse-forwarded
cat >"$work/game/ssh.sh" <<SCRIPT
#!/bin/sh
ssh -t -p $port -i "$work/user_key" -o StrictHostKeyChecking=no -o UserKnownHostsFile="$work/known_hosts" \\
  -o BatchMode=yes -o ExitOnForwardFailure=yes -R "$forwarded:$server/pulse/native" "$(id -un)@127.0.0.1" \\
  "HOME=$work/far-home XDG_RUNTIME_DIR=$work/far-home PULSE_SERVER=unix:$forwarded LC_ALL=C.UTF-8 '$binary'; echo \\\$? > '$work/game/status'"
exec sleep 600
SCRIPT
chmod +x "$work/game/ssh.sh"
tmux_ new-session -d -s game -x 80 -y 25 "$work/game/ssh.sh"

wait_for game "$title" 30
heard_to_the_end game "$work/heard.raw" "through ssh -R"
echo "terminal host over ssh -R to $kind: the game heard through the forwarded socket, as the README's recipe says"
