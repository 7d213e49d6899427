#pragma once
// Resource ids of the assistant library, included by Assistant.rc and by the code. Tobrin.DLL
// compiles no other library's resources, so the ids are the library's own.

// Strings.
#define IDS_ASSISTANT_CANNOT_START 1         // the start failed
#define IDS_ASSISTANT_CAPTION 2              // "FERROWYN 通知"
#define IDS_ASSISTANT_NEXT 8                 // balloon button "次へ"
#define IDS_ASSISTANT_END 9                  // balloon button "終わる"
#define IDS_ASSISTANT_YES 12                 // balloon button "はい"
#define IDS_ASSISTANT_NO 13                  // balloon button "いいえ"
#define IDS_ASSISTANT_TELL 15                // board button "教えて"
#define IDS_ASSISTANT_CHARACTER_CHOICE 19    // "キャラクタ選択"
#define IDS_ASSISTANT_LEVEL_CHOICE 20        // "ヘルプレベル選択"
#define IDS_ASSISTANT_BEGINNER_MISSING 21    // the beginner's board could not be read
#define IDS_ASSISTANT_EXPERT_MISSING 22      // the expert's board could not be read
#define IDS_ASSISTANT_NO_BOARD 24            // no board file could be read
#define IDS_ASSISTANT_CHARACTER_REPLACED 26  // the stored character could not be loaded
#define IDS_ASSISTANT_NO_CHARACTER 27        // the chosen character could not be loaded
#define IDS_ASSISTANT_VERSION_CAPTION 28     // "FERROWYN バージョン情報"
#define IDS_ASSISTANT_NO_VERSION_PICTURE 29  // the version window's picture is missing
#define IDS_ASSISTANT_NO_LEVEL_CHANGE 30     // the level question could not start
#define IDS_ASSISTANT_NO_INTRODUCTION 31     // the introduction could not start
#define IDS_ASSISTANT_CONTENTS_TITLE 32      // "FERROWYN 相談"
#define IDS_ASSISTANT_BACK 33                // help frame button "戻る"
#define IDS_ASSISTANT_TO_BOARD 34            // help frame button "相談に戻る"
#define IDS_ASSISTANT_FORWARD 35             // help frame button "進む"

// The character choice's icon and the help frame's.
#define IDI_ASSISTANT_CHARACTERS 109
#define IDI_ASSISTANT_CONTENTS 110

// The version window.
#define IDD_ASSISTANT_VERSION 101
