#!/bin/sh
# tests/isole.sh keeps the output of each failing run in a file of its own:
# two failing runs of one program at once leave two files, each with its
# own output and the program's status; a passing run leaves none; the
# output still reaches the caller.
isole=$1
k=$(mktemp -d "${TMPDIR:-/tmp}/korvanel-isole.XXXXXX") || exit 1
trap 'rm -rf "$k"' EXIT
mkdir "$k/bin"
# One program, its output and status given by its arguments, slow enough
# for the two runs to overlap.
cat >"$k/bin/essai" <<'FIN'
#!/bin/sh
echo "debut $1"
sleep 1
echo "fin $1"
exit "$2"
FIN
chmod +x "$k/bin/essai"
export KORVANEL_SORTIES_TESTS="$k/sorties"
sh "$isole" "$k/bin/essai" A 3 >"$k/a" &
pa=$!
sh "$isole" "$k/bin/essai" B 5 >"$k/b" &
pb=$!
wait $pa
ra=$?
wait $pb
rb=$?
[ "$ra" = 3 ] && [ "$rb" = 5 ] || { echo "statuts $ra $rb au lieu de 3 5"; exit 1; }
grep -q "fin A" "$k/a" && grep -q "fin B" "$k/b" || { echo "sortie perdue"; cat "$k/a" "$k/b"; exit 1; }
n=$(ls "$KORVANEL_SORTIES_TESTS" | wc -l)
[ "$n" = 2 ] || { echo "$n fichiers gardés au lieu de 2"; ls -l "$KORVANEL_SORTIES_TESTS"; exit 1; }
for x in A B; do
  f=$(grep -l "debut $x" "$KORVANEL_SORTIES_TESTS"/essai-*.log)
  [ -n "$f" ] && grep -q "fin $x" $f && ! grep -q "debut $([ $x = A ] && echo B || echo A)" $f ||
    { echo "la sortie de $x n'est pas seule dans son fichier"; exit 1; }
done
# A passing run keeps nothing.
rm -rf "$KORVANEL_SORTIES_TESTS"
sh "$isole" "$k/bin/essai" C 0 >"$k/c" || { echo "statut de la réussite perdu"; exit 1; }
grep -q "fin C" "$k/c" || { echo "sortie de la réussite perdue"; exit 1; }
[ -z "$(ls "$KORVANEL_SORTIES_TESTS" 2>/dev/null)" ] || { echo "sortie d'une réussite gardée"; exit 1; }
echo "sorties gardées : correct"
