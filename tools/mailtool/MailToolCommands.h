#pragma once

// Subcommands of mailtool; each gets the arguments after its name and returns the exit code.
int RunConvert(int argc, char** argv);
// Decodes a mail file and prints its addresses, subject, attachments and body.
int RunParse(int argc, char** argv);
