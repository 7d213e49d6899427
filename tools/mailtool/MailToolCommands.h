#pragma once

// Subcommands of mailtool; each gets the arguments after its name and returns the exit code.
int RunConvert(int argc, char** argv);
// Decodes a mail file and prints its addresses, subject, attachments and body.
int RunParse(int argc, char** argv);
// Composes a mail from a description file as the composer does, whole or split into parts.
int RunCompose(int argc, char** argv);
// Base64 of stdin to stdout, or with -d back.
int RunBase64(int argc, char** argv);
