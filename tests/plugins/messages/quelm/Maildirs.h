#pragma once
// The test mail servers' Maildirs (tools/mailservers, FW_MAILDIR) as this Windows program
// reaches them: a mail with an attachment, its delivery into a user's box, the mails a box
// holds, and a mail read back by Python's email package (FW_MAIL_CHECKER, check-mail.py).
#include <windows.h>

#include "support/UnixProgram.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// A mail from alice to bob with the attachment "figures.bin" of the bytes 0 to 9.
inline const char kFiguresMail[] =
    "From: alice@example.jp\r\n"
    "To: bob@example.jp\r\n"
    "Subject: quarterly\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"part\"\r\n"
    "\r\n"
    "--part\r\n"
    "Content-Type: text/plain; charset=us-ascii\r\n"
    "\r\n"
    "the figures\r\n"
    "--part\r\n"
    "Content-Type: application/octet-stream; name=\"figures.bin\"\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "Content-Disposition: attachment; filename=\"figures.bin\"\r\n"
    "\r\n"
    "AAECAwQFBgcICQ==\r\n"
    "--part--\r\n";

// A path of the user's Maildir as this Windows program reaches it.
inline std::string MaildirPath(const char* user, const char* folder)
{
    const char* root = std::getenv("FW_MAILDIR");
    std::string path =
        std::string("Z:") + (root ? root : "/nonexistent") + "/" + user + "/" + folder;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

inline bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return text;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

inline bool Deliver(const char* user, const char* name, const std::string& mail)
{
    return WriteWholeFile(MaildirPath(user, "new") + "\\" + name, mail);
}

inline int MailsIn(const char* user)
{
    int count = 0;
    for (const char* folder : {"new", "cur"}) {
        WIN32_FIND_DATAA found = {};
        const HANDLE find = FindFirstFileA((MaildirPath(user, folder) + "\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    return count;
}

// What a mail at the SMTP server's end must hold, compared field by field after Python's
// email package has read it (check-mail.py beside this file).
struct ExpectedMail {
    std::string from;
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject;
    std::vector<std::string> body;
    std::vector<std::pair<std::string, std::string>> attachments;  // name, bytes
};

// The checker's report on the mail of the expected subject in the user's box (its parts
// joined when it came split): "ok", or a line per difference. The expected attachments go to
// the checker as files beside the expectations. The checker is a Linux program: Wine starts
// it but gives no handle to wait on, so its report file is awaited.
inline std::string CheckedMail(const char* user, const ExpectedMail& expected)
{
    const std::string root = std::getenv("FW_MAILDIR");
    std::string lines = "from " + expected.from + "\r\n";
    for (const std::string& to : expected.to) lines += "to " + to + "\r\n";
    for (const std::string& cc : expected.cc) lines += "cc " + cc + "\r\n";
    lines += "subject " + expected.subject + "\r\n";
    for (const std::string& line : expected.body) lines += "body " + line + "\r\n";
    int index = 0;
    for (const auto& file : expected.attachments) {
        const std::string bytesPath = root + "/check-attachment-" + std::to_string(index++);
        if (!WriteWholeFile("Z:" + bytesPath, file.second)) return "an attachment was not written";
        lines += "attachment " + file.first + "\t" + bytesPath + "\r\n";
    }
    const std::string expectedPath = root + "/check-expected.txt";
    const std::string reportPath = root + "/check-report.txt";
    const std::string reportFile = "Z:" + reportPath;
    DeleteFileA(reportFile.c_str());
    if (!WriteWholeFile("Z:" + expectedPath, lines)) return "the expectations were not written";
    const std::string command = "Z:\\usr\\bin\\python3 \"" FW_MAIL_CHECKER "\" \"" + root + "/" +
                                user + "\" \"" + expectedPath + "\" \"" + reportPath + "\"";
    if (!StartUnixProgram(command)) return "the checker did not start";
    for (DWORD waited = 0; waited < 30000; waited += 100) {
        if (GetFileAttributesA(reportFile.c_str()) != INVALID_FILE_ATTRIBUTES)
            return ReadWholeFile(reportFile);
        Sleep(100);
    }
    return "the checker wrote no report";
}

// The connections the POP3 server has taken so far: the lines of its login process in its log.
inline int Pop3Connections()
{
    const char* root = std::getenv("FW_MAILDIR");
    const std::string log = ReadWholeFile(std::string("Z:") + (root ? root : "/nonexistent") +
                                          "/../dovecot/dovecot.log");
    int count = 0;
    for (size_t at = log.find("pop3-login:"); at != std::string::npos;
         at = log.find("pop3-login:", at + 1))
        ++count;
    return count;
}
