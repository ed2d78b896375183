// Standard input, output and error as the programs find them: one that the caller closed (`<&-`,
// `>&-`) is taken by /dev/null at once, so that no file the program opens later can land on it
// (a DIR file read as keys, or the screen written into a DIR file).
#pragma once

// Fills each closed standard descriptor: standard input reads as an empty input; standard output
// and error are opened for reading only, so every write to them fails as on a closed one.
void keep_standard_descriptors_taken();
