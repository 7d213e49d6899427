#pragma once

// Subcommands of mailtool; each gets the arguments after its name and returns the exit code.
int RunConvert(int argc, char** argv);
