#pragma once

// The assistant library's one kind of log line: "Tobrin <module>(<step>)", where the module
// names the source that failed and the step the place in it. A null module is written as
// "ファイル不明". Nothing else is reported by the log.
void LogTobrin(const char* module, int step);
