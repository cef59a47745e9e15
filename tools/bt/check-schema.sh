#!/usr/bin/env bash
# Checks behaviour-tree files against the format's schema (tools/bt/Format4.xsd) with
# xmllint, and that the schema's elements for the game's own nodes have exactly the ports
# that each file's TreeNodesModel declares for them.
#   tools/bt/check-schema.sh [repository root] [files...]   (default: assets/bots/*.xml)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
shift || true
schema="$root/tools/bt/Format4.xsd"
files=("$@")
if [ ${#files[@]} -eq 0 ]; then files=("$root"/assets/bots/*.xml); fi

# The values of the attributes an XPath query selects, one a line, sorted.
values() { xmllint --xpath "$1" "$2" 2>/dev/null | grep -o '="[^"]*"' | sed 's/^="\(.*\)"$/\1/' | sort || true; }

status=0
for f in "${files[@]}"; do
  xmllint --noout --schema "$schema" "$f" || status=1
  for id in $(values '/root/TreeNodesModel/*[self::Action or self::Condition]/@ID' "$f"); do
    model=$(values "/root/TreeNodesModel/*[@ID='$id']/*/@name" "$f")
    declared=$(values "//*[local-name()='element'][@name='$id']//*[local-name()='attribute']/@name" "$schema")
    if ! xmllint --xpath "//*[local-name()='element'][@name='$id']" "$schema" >/dev/null 2>&1; then
      echo "$f: $id is declared in the model but not in $schema"
      status=1
    elif [ "$model" != "$declared" ]; then
      echo "$f: the ports of $id differ between the model ($(echo $model)) and the schema ($(echo $declared))"
      status=1
    fi
  done
done
if [ $status -eq 0 ]; then echo "${#files[@]} passed, 0 failed"; fi
exit $status
