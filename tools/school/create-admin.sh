#!/usr/bin/env bash
# Creates an administrator of the school server (the first one, or another),
# or makes an existing examinee of that name an administrator, and asks for
# the account's password. psql's \password turns the password into a
# SCRAM-SHA-256 verifier before it leaves this computer, so no clear-text
# password reaches the server or its logs.
#
# Run as a PostgreSQL superuser after tools/school/schema.sql, e.g.
#   sudo -u postgres tools/school/create-admin.sh 管理员 -d trainer
# Every argument after the name is passed to psql (database, host, port).
set -euo pipefail

if [ $# -lt 1 ] || [ -z "$1" ]; then
  echo "usage: $0 NAME [psql options, e.g. -d trainer]" >&2
  exit 2
fi
name=$1
shift

role=$(printf '%s\n' "SELECT trainer.create_administrator(:'name');" |
  psql -X -q -A -t -v ON_ERROR_STOP=1 -v name="$name" "$@")
role=${role//[[:space:]]/}
if [[ ! $role =~ ^examinee_[0-9a-f]{24}$ ]]; then
  echo "unexpected account name from the server: $role" >&2
  exit 1
fi
echo "Administrator \"$name\" has the server account $role. Set its password:"
psql -X -v ON_ERROR_STOP=1 "$@" -c "\\password $role"
echo "Done: log in to the program as \"$name\" with this password."
