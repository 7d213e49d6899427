/*
 * Runs the host program's life behind its main window: it reads the settings, loads and starts the
 * plug-ins, and switches between normal and administrator use. The constructor fills the settings,
 * RunStartup then loads libraries into slots_, opens the organisation and logs the user on, and
 * the Init methods later turn loaded libraries into windows that are handed to the layout. slots_
 * is the state shared by nearly all steps; pluginSlotCount_ becomes valid only when RunStartup
 * succeeds. The administrator commands pause the timers, ask for confirmation, and act through the
 * logon object. FinishPlugins comes before the destructor, which unloads the libraries.
 */
#include "host/shell/Application.h"

#include "foundation/FileHandle.h"
#include "foundation/LogWriter.h"
#include "foundation/MessageBoxSeam.h"
#include "foundation/RegistryKey.h"
#include "foundation/WidePath.h"
#include "foundation/protocol/AssistantMessages.h"
#include "foundation/protocol/CalendarMessages.h"
#include "foundation/protocol/PluginEntry.h"
#include "foundation/protocol/PluginMessages.h"
#include "host/data/DataAccess.h"
#include "host/data/LocalStoreFiles.h"
#include "host/data/ServerForcedEnd.h"
#include "host/shell/DataFolder.h"
#include "host/shell/DesktopLayout.h"
#include "host/shell/MainWindowCommands.h"
#include "host/shell/SettingsFile.h"
#include "host/shell/ShellStrings.h"
#include "host/shell/SingleInstance.h"
#include "host/shell/SjisText.h"
#include "host/shell/VantorResources.h"

#include <shellapi.h>

#include <initializer_list>
#include <utility>

namespace {

// A bare name, so the file is looked for in the current directory of the process.
const char kSettingsFileName[] = "FERROWYN.INI";
const char kRegistrySubKey[] = "Vantor";
const char kProductName[] = "FERROWYN";
// Run while the logon dialog is open: one more plug-in load per tick.
const UINT kLoadTimerMs = 1000;
// Positions in the system menu. AddSystemMenuItems puts six entries at 5 to 10, so the
// administrator separator follows at 11 with its item at 12, and the complaint separator at 13
// with its item at 14. Adding or dropping a start-up entry means moving the next two constants as
// well.
const UINT kStartupItemsPosition = 5;
const UINT kAdminSeparatorPosition = 11;
const UINT kComplaintSeparatorPosition = 13;
// UM_DATE_FORMAT's wParam with the Japanese era format.
const int kJapaneseEraFormat = 12;
const WPARAM kEraBase = 1988;
// UM_FONT_SIZE's wParam.
const WPARAM kFontSizeKind = 2;

// A library with a reserved slot outside the sorted plug-ins. The entry is the export it must
// have; LoadFixedLibraries empties the slot again when it is missing.
struct FixedLibrary {
    int slot;
    const char* path;
    const char* entry;
};

// Loaded in this order, one per plug-in load and the rest at the end of start-up.
const FixedLibrary kFixedLibraries[Application::kFixedLibraryCount] = {
    {Application::kOrganisationSlot, "SYS\\Lunnet.DLL", PluginEntry::kInitChildWindow2},
    {Application::kAssistantSlot, "SYS\\Tobrin.DLL", PluginEntry::kStartAssistant},
    {Application::kCalendarSlot, "SYS\\Fessil.DLL", PluginEntry::kInitChildWindow2},
};

// The position of the item with that command id, or -1.
int FindMenuItem(HMENU menu, UINT id)
{
    // An invalid menu gives a count of -1, so the loop is skipped and the answer is -1.
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        if (GetMenuItemID(menu, position) == id) return position;
    }
    return -1;
}

// Removes the item with its separator in front.
void RemoveMenuItem(HMENU menu, int position)
{
    // The item goes first because the separator in front keeps its index then: with the item at
    // 12, deleting 12 leaves 11 untouched. A neighbour that is no separator stays.
    DeleteMenu(menu, position, MF_BYPOSITION);
    if (position > 0 && (GetMenuState(menu, position - 1, MF_BYPOSITION) & MF_SEPARATOR)) {
        DeleteMenu(menu, position - 1, MF_BYPOSITION);
    }
}

// Answers null both for a library that is not loaded and for an export that is missing, so callers
// test only the result. Nothing checks Proc against the real function: the type must match the
// signature the library was built with.
template <typename Proc>
Proc Bind(HMODULE library, const char* name)
{
    return library ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(library, name)))
                   : nullptr;
}

// A registry setting of 4 bytes within [low, high]; otherwise the default is written back.
int ReadRangedSetting(const char* name, int low, int high, int fallback)
{
    RegistryKey registry;
    DWORD value = 0;
    DWORD size = sizeof value;
    // The stored size must be exactly 4 bytes, and the comparison is signed, so 0xFFFFFFFF counts
    // as -1 and falls below the range. A TimerValue of 5, for example, is outside 10 to 7200: 60
    // is stored in its place and returned.
    if (registry.ReadBinary(kRegistrySubKey, name, &value, &size) && size == sizeof value &&
        static_cast<int>(value) >= low && static_cast<int>(value) <= high) {
        return static_cast<int>(value);
    }
    const DWORD stored = static_cast<DWORD>(fallback);
    registry.WriteBinary(kRegistrySubKey, name, &stored, sizeof stored);
    return fallback;
}

}  // namespace

// Without a session from the caller a LogonInfo is created; session_ owns it and logon_ is only a
// second pointer to it. With a session passed in, logon_ is not set here, which is why the methods
// below test it before use.
Application::Application(HWND mainWindow, HINSTANCE instance, std::unique_ptr<SessionSeam> session,
                         SplashWindow::Clock splashClock)
    : mainWindow_(mainWindow),
      instance_(instance),
      desktop_(new DesktopLayout(instance)),
      session_(std::move(session)),
      organisation_(new OrganisationService),
      splash_(splashClock)
{
    if (!session_) {
        logon_ = new LogonInfo(instance, SystemStoreFiles());
        session_.reset(logon_);
    }
    ReadSettings();
    ReadUserSettings();
    // Made last: it takes the interval and the switch that ReadUserSettings has just filled, and
    // refers to the session and the organisation. The callback captures this object, so the timers
    // must not outlive it.
    timers_.reset(new HostTimers(mainWindow_, updateInterval_, autoCheckOff_, *session_,
                                 *organisation_, [this] { return CheckLogonSlot(); }));
}

Application::~Application()
{
    if (search_ != INVALID_HANDLE_VALUE) FindClose(search_);
    // The layout goes before the slots, whose windows and icons it was handed through SetPlugin
    // and SetFixed.
    desktop_.reset();
    // Goes over the whole plug-in table and not just pluginSlotCount_, which RunStartup sets only
    // at its end; a start-up that stopped early may already have loaded libraries.
    for (int i = 0; i < kPluginSlotCount; ++i) FreeSlot(slots_[i]);
    FreeSlot(slots_[kOrganisationSlot]);
    FreeSlot(slots_[kCalendarSlot]);
    FreeSlot(slots_[kAssistantSlot]);
}

void Application::FreeSlot(PluginSlot& slot)
{
    // A window that outlives its library would run freed code at its next message; a library
    // without FinishChildWindow leaves the window its Init returned.
    if (slot.library && slot.handle && IsWindow(slot.handle)) DestroyWindow(slot.handle);
    if (slot.largeIcon) DestroyIcon(slot.largeIcon);
    if (slot.smallIcon) DestroyIcon(slot.smallIcon);
    if (slot.library) FreeLibrary(slot.library);
    // Clearing the slot drops the freed handles, so it can be filled again or freed once more
    // without releasing anything twice.
    slot = PluginSlot();
}

// The defaults are taken first because ReadSettingsFile changes the fields only after a successful
// parse. The folder is checked only when a file was read and names folder access; server access
// needs no local data folder here.
void Application::ReadSettings()
{
    SettingsFile defaults;
    dataPath_ = defaults.DataPath();
    accessMode_ = defaults.AccessMode();
    serverAddress_ = defaults.ServerAddress();
    timeoutSeconds_ = defaults.TimeoutSeconds();
    port_ = defaults.Port();
    const int result = ReadSettingsFile();
    if (result < 0) return;  // no settings file: the defaults stand unchecked
    if (result == 0) {
        RefuseSettings("FERROWYN.INI cannot be used");
        return;
    }
    if (accessMode_ == DataAccess::kFolder && !DataFolderExists())
        RefuseSettings("data folder missing");
}

// The cause goes only to the log; the user sees the same notice for a bad file and a missing
// folder. The constructor still runs to its end, so ok_ is how the refusal is remembered.
void Application::RefuseSettings(const char* reason)
{
    LogWriter(1).Write("%s: %s", kSettingsFileName, reason);
    ShellString::ShowNotice(instance_, mainWindow_, IDS_VANTOR_DATA_FOLDER_MISSING, MB_ICONWARNING);
    ok_ = 0;
}

// 1 read and taken, 0 present but unusable, -1 missing.
int Application::ReadSettingsFile()
{
    FileHandle file(CreateFileA(kSettingsFileName, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) {
        const DWORD error = GetLastError();
        // Only a file that does not exist counts as missing. One that exists but cannot be opened,
        // for instance because another program holds it without sharing, answers 0 and is refused
        // instead of being silently replaced by the defaults.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? -1 : 0;
    }
    // One byte more than a settings file may have, so that a larger file is seen as such.
    std::string bytes(SettingsFile::kMaxFileSize + 1, '\0');
    DWORD read = 0;
    const BOOL readOk =
        ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr);
    file.Close();
    SettingsFile settings;
    if (!readOk || !settings.Parse(bytes.data(), read)) return 0;
    dataPath_ = settings.DataPath();
    accessMode_ = settings.AccessMode();
    serverAddress_ = settings.ServerAddress();
    timeoutSeconds_ = settings.TimeoutSeconds();
    port_ = settings.Port();
    return 1;
}

int Application::DataFolderExists() const
{
    return DataFolder::Exists(dataPath_) ? 1 : 0;
}

// Each value is repaired in the registry when it is absent or out of range. The names are the keys
// that SetUpdateSettings and SetDateFormat write, so a spelling must change in both places or the
// stored setting is lost.
void Application::ReadUserSettings()
{
    autoCheckOff_ = ReadRangedSetting("AutoCheckUseage", 0, 1, 0);
    updateInterval_ = ReadRangedSetting("TimerValue", 10, 7200, 60);
    dateFormat_ = ReadRangedSetting("DateFromat", 1, 12, 3);
}

std::string Application::GetDatePattern() const
{
    // The patterns are consecutive string resources: format 1 is the first, 3 lies two ids after
    // it and 12 eleven after it. A value outside 2 to 12 falls back to the first pattern.
    const int format = dateFormat_ >= 2 && dateFormat_ <= 12 ? dateFormat_ : 1;
    return LoadText(instance_, IDS_VANTOR_FIRST_DATE_PATTERN + format - 1);
}

// Every failure after the single-instance check lets "ChkDupHwnd" go with the instance, so
// that the file names a running instance only.
int Application::RunStartup()
{
    if (!SingleInstance::CheckSingleInstance(mainWindow_)) return 0;
    loadedCount_ = 0;
    fixedCount_ = 0;
    search_ = FindFirstFileA("*.DLL", &found_);
    if (search_ == INVALID_HANDLE_VALUE) {
        LogWriter(1).Write("no plug-in (*.DLL) in the program folder");
        SingleInstance::Release();
        return 0;
    }
    // The search already holds its first file, so 0 takes that one without advancing; a 1 here
    // would skip it.
    LoadNextPlugin(0);
    if (!OpenOrganisation()) {
        EndSearch();
        SingleInstance::Release();
        return 0;
    }
    // Follows OpenOrganisation because the logon gets a pointer to the organisation's data.
    // organisation_ must therefore live as long as the logon uses it.
    if (logon_) logon_->Init(mainWindow_, dataPath_, &organisation_->Data());
    // Started before Logon, which holds this method until the user has answered, so that loading
    // goes on meanwhile. EndSearch kills the timer on every way out from here.
    SetTimer(mainWindow_, MainWindowMessage::kTimerLoadPlugin, kLoadTimerMs, nullptr);
    if (!session_->Logon(mainWindow_)) {
        SingleInstance::Release();
        EndSearch();
        return 0;
    }
    if (logon_) logon_->ArmSlotCheck();
    splash_.Show(mainWindow_, instance_);
    AddSystemMenuItems();
    UpdateSystemMenu(organisation_->UserFlagSet(session_->GetUserId()));
    while (loadedCount_ < kPluginSlotCount && search_ != INVALID_HANDLE_VALUE) LoadNextPlugin(1);
    // The loop above ends when the slots are full or when LoadNextPlugin has run out of files and
    // closed the search. Every pass advances the search, even past a folder or a rejected library,
    // so it cannot run forever.
    EndSearch();
    LoadFixedLibraries(1);
    // Fixed only now, since the number of usable plug-ins is not known earlier. The sort must come
    // before any Init call: slot indexes are handed to the layout and may not change afterwards.
    pluginSlotCount_ = loadedCount_;
    if (pluginSlotCount_ >= 2) SortSlots();
    return 1;
}

// May be called repeatedly: the timer is killed each time, but the handle is closed once and then
// marked invalid, which also turns further LoadNextPlugin calls into no-ops.
void Application::EndSearch()
{
    KillTimer(mainWindow_, MainWindowMessage::kTimerLoadPlugin);
    if (search_ == INVALID_HANDLE_VALUE) return;
    FindClose(search_);
    search_ = INVALID_HANDLE_VALUE;
}

void Application::AddSystemMenuItems()
{
    // FALSE asks for the window's own copy of the system menu, which may be changed; TRUE would
    // reset it to the standard one.
    const HMENU menu = GetSystemMenu(mainWindow_, FALSE);
    if (!menu) return;
    namespace Msg = MainWindowMessage;
    const struct {
        UINT stringId;
        UINT commandId;
    } items[] = {{0, 0},
                 {IDS_VANTOR_PANES_LEFT, Msg::kSysPanesLeft},
                 {IDS_VANTOR_PANES_RIGHT, Msg::kSysPanesRight},
                 {0, 0},
                 {IDS_VANTOR_UPDATE_CHECK_SETTINGS, Msg::kSysUpdateCheck},
                 {IDS_VANTOR_DATE_FORMAT, Msg::kSysDateFormat}};
    UINT position = kStartupItemsPosition;
    for (const auto& item : items) {
        // A command id of 0 marks a separator. Both kinds use up a position, so the six entries
        // stay next to each other.
        if (item.commandId == 0) {
            InsertMenuA(menu, position++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const std::string text = LoadText(instance_, item.stringId);
        InsertMenuA(menu, position++, MF_BYPOSITION | MF_STRING, item.commandId, text.c_str());
    }
}

// May be called repeatedly: each item is looked up by its command first, so none is added twice.
// An admin value of 1 shows the administrator item and any other removes it, while the complaint
// item depends only on the user's flag in the organisation.
void Application::UpdateSystemMenu(int admin)
{
    const HMENU menu = GetSystemMenu(mainWindow_, FALSE);
    if (!menu) return;
    namespace Msg = MainWindowMessage;
    const int adminItem = FindMenuItem(menu, Msg::kSysAdminLogon);
    if (admin == 1 && adminItem < 0) {
        const std::string text = LoadText(instance_, IDS_VANTOR_ADMIN_LOGON);
        InsertMenuA(menu, kAdminSeparatorPosition, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        InsertMenuA(menu, kAdminSeparatorPosition + 1, MF_BYPOSITION | MF_STRING,
                    Msg::kSysAdminLogon, text.c_str());
    } else if (admin != 1 && adminItem >= 0) {
        RemoveMenuItem(menu, adminItem);
    }
    const int flagged = organisation_->UserFlagSet(session_->GetUserId());
    const int complaintItem = FindMenuItem(menu, Msg::kSysComplaintMail);
    if (flagged && complaintItem < 0) {
        // With the administrator item in place the complaint pair goes to 13 and 14, without it to
        // 11 and 12. If the administrator pair is added later at 11, the complaint pair moves down
        // to 13 by itself.
        const UINT separator = admin == 1 ? kComplaintSeparatorPosition : kAdminSeparatorPosition;
        const std::string text = LoadText(instance_, IDS_VANTOR_COMPLAINT_MAIL);
        InsertMenuA(menu, separator, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        InsertMenuA(menu, separator + 1, MF_BYPOSITION | MF_STRING, Msg::kSysComplaintMail,
                    text.c_str());
    } else if (!flagged && complaintItem >= 0) {
        RemoveMenuItem(menu, complaintItem);
    }
}

// A failed download was told by the server operations' own box; an organisation that came but
// could not be read is told here, in either access mode.
int Application::OpenOrganisation()
{
    OrgServer* server = nullptr;
    if (accessMode_ == DataAccess::kServer) {
        server = organisation_->CreateServer(serverAddress_, port_, timeoutSeconds_);
        // The logon shares the server object that organisation_ created. In folder mode server
        // stays null and Open works from the data path alone.
        if (logon_) logon_->SetServer(server);
    }
    const int opened = organisation_->Open(mainWindow_, dataPath_, accessMode_, server);
    if (opened == 1) return 1;
    LogWriter(1).Write("organisation not opened (mode %d, result %d, problems %d)", accessMode_,
                       opened, organisation_->Data().GetLoadProblems());
    if (opened == 0) {
        ShellString::ShowNotice(instance_, mainWindow_, IDS_VANTOR_ORGANISATION_INIT_FAILED,
                                MB_ICONERROR);
    }
    return 0;
}

// One step of the search, used both by the timer and by the loop in RunStartup. A file counts as a
// plug-in only if it exports one of the two Init entries. After a file has been tried, one fixed
// library is loaded as well.
void Application::LoadNextPlugin(int next)
{
    if (search_ == INVALID_HANDLE_VALUE) return;
    if (next && !FindNextFileA(search_, &found_)) {
        EndSearch();
        return;
    }
    // The table has 20 plug-in slots; further files are left alone.
    if (loadedCount_ >= kPluginSlotCount) return;
    if (found_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return;
    PluginSlot& slot = slots_[loadedCount_];
    slot = PluginSlot();
    // Returning before the count goes up leaves the slot free, so the next file reuses it.
    if (!SjisText::CopyBounded(slot.fileName, sizeof slot.fileName, found_.cFileName)) return;
    // With a folder in the path LoadLibrary opens this very file; a bare name would go through the
    // system's search order and might find another library of that name.
    const std::string path = std::string(".\\") + slot.fileName;
    LoadLibraryInto(slot, path.c_str());
    if (Bind<FARPROC>(slot.library, PluginEntry::kInitChildWindow) ||
        Bind<FARPROC>(slot.library, PluginEntry::kInitChildWindow3)) {
        ++loadedCount_;
    } else {
        FreeSlot(slot);
    }
    LoadFixedLibraries(0);
}

void Application::LoadLibraryInto(PluginSlot& slot, const char* path)
{
    // A file that is no library must not bring up a system error box.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    slot.library = LoadLibraryA(path);
    SetErrorMode(oldMode);
    if (!slot.library) {
        LogWriter(1).Write("plug-in %s not loaded (%lu)", path, GetLastError());
        return;
    }
    // For a library without icons the call answers 0 and may still write junk into its
    // outputs; only handles it says it extracted are kept (and destroyed at the end).
    HICON largeIcon = nullptr;
    HICON smallIcon = nullptr;
    if (ExtractIconExA(path, 0, &largeIcon, &smallIcon, 1) == 0) return;
    slot.largeIcon = largeIcon;
    slot.smallIcon = smallIcon;
}

// Mode 0 loads a single library, so that a timer tick stays short; any other mode loads all that
// remain.
void Application::LoadFixedLibraries(int mode)
{
    while (fixedCount_ < kFixedLibraryCount) {
        // The counter moves on before the load, so a library that fails is not tried again and its
        // slot stays empty.
        const FixedLibrary& fixed = kFixedLibraries[fixedCount_++];
        PluginSlot& slot = slots_[fixed.slot];
        slot = PluginSlot();
        SjisText::CopyBounded(slot.fileName, sizeof slot.fileName, fixed.path);
        LoadLibraryInto(slot, fixed.path);
        if (!Bind<FARPROC>(slot.library, fixed.entry)) FreeSlot(slot);
        if (mode == 0) return;
    }
}

// A bubble sort by file name that swaps whole slots. Only a strictly greater name is swapped, so
// equal names cannot keep the loop going. After it, slot 0 holds the first name, which
// InitAssistant passes on.
void Application::SortSlots()
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < pluginSlotCount_; ++i) {
            if (lstrcmpA(slots_[i].fileName, slots_[i + 1].fileName) > 0) {
                std::swap(slots_[i], slots_[i + 1]);
                swapped = true;
            }
        }
    }
}

// Prefers the first Init entry, which takes the user and section names in one block, and turns to
// the third, which takes their ids, only when the first is missing. On failure the handle stays
// null, which marks the slot as still to be initialised, so a later call may try again.
int Application::CallPluginInit(PluginSlot& slot)
{
    char displayName[PluginEntry::kDisplayNameBufferSize] = {};
    HWND handle = nullptr;
    if (auto init =
            Bind<PluginEntry::InitChildWindowProc>(slot.library, PluginEntry::kInitChildWindow)) {
        // The block has fixed fields: the user name at offset 0 and the section name straight
        // after kBlockUserNameSize bytes. It starts out zeroed, so the unused rest of a field is
        // zero.
        char block[PluginEntry::kBlockSize] = {};
        SjisText::CopyBounded(block, PluginEntry::kBlockUserNameSize, session_->GetUserName());
        SjisText::CopyBounded(block + PluginEntry::kBlockUserNameSize,
                              PluginEntry::kBlockSectionNameSize, session_->GetSectionName());
        handle = init(block, mainWindow_, displayName);
    } else if (auto init3 = Bind<PluginEntry::InitChildWindow3Proc>(
                   slot.library, PluginEntry::kInitChildWindow3)) {
        handle = init3(mainWindow_, session_->GetUserId(), session_->GetSectionId(), displayName);
    }
    slot.handle = handle;
    if (!handle) return 0;
    slot.initialised = 1;
    // The plug-in's text is not trusted to be terminated within the buffer.
    displayName[sizeof displayName - 1] = '\0';
    SjisText::CopyBounded(slot.displayName, sizeof slot.displayName, displayName);
    return 1;
}

// A slot whose Init call succeeded goes to the layout. One initialised after start-up is
// placed at once (at start-up the window's first showing places it) and told the display
// settings that the others got.
void Application::AdoptPlugin(int index)
{
    const PluginSlot& slot = slots_[index];
    desktop_->SetPlugin(index, slot.handle, slot.largeIcon, slot.smallIcon, slot.displayName);
    if (!displaySettingsSent_) return;
    desktop_->PlaceWindows();
    SendDisplaySettings(slot.handle);
}

void Application::BroadcastDisplaySettings()
{
    const LPARAM fontSize = desktop_->GetFontSize();
    // Must stay alive until the last send below, because patternParam points into it. The pointer
    // is dead once this method returns, so a receiver has to copy the text.
    const std::string pattern = GetDatePattern();
    const LPARAM patternParam = reinterpret_cast<LPARAM>(pattern.c_str());
    desktop_->SendToPlugins(PluginMessage::UM_FONT_SIZE, kFontSizeKind, fontSize,
                            DesktopSeam::kAll);
    desktop_->SendToFixed(CalendarMessage::UM_FONT_SIZE, kFontSizeKind, fontSize,
                          DesktopSeam::kCalendar);
    desktop_->SendToPlugins(PluginMessage::UM_DATE_FORMAT, GetEraBase(), patternParam,
                            DesktopSeam::kAll);
    desktop_->SendToFixed(CalendarMessage::UM_DATE_FORMAT, GetEraBase(), patternParam,
                          DesktopSeam::kCalendar);
    // From now on AdoptPlugin itself places a newly initialised plug-in and sends it the settings,
    // since this broadcast has passed it by.
    displaySettingsSent_ = 1;
}

void Application::SendDisplaySettings(HWND plugin)
{
    const std::string pattern = GetDatePattern();
    SendMessageA(plugin, PluginMessage::UM_FONT_SIZE, kFontSizeKind, desktop_->GetFontSize());
    SendMessageA(plugin, PluginMessage::UM_DATE_FORMAT, GetEraBase(),
                 reinterpret_cast<LPARAM>(pattern.c_str()));
}

WPARAM Application::GetEraBase() const
{
    return dateFormat_ == kJapaneseEraFormat ? kEraBase : 0;
}

// Each pass initialises at most one plug-in, so as many passes as slots are enough. With three
// slots of which the first fails, the passes start the second, then the third, then none; the
// failing one is tried every time. The second loop also hands over slots without a window, so that
// the layout has their icons.
void Application::InitPlugins()
{
    desktop_->SetPlugins(mainWindow_, pluginSlotCount_);
    for (int i = 0; i < pluginSlotCount_; ++i) InitNextPlugin(0);
    for (int i = 0; i < pluginSlotCount_; ++i) {
        const PluginSlot& slot = slots_[i];
        desktop_->SetPlugin(i, slot.handle, slot.largeIcon, slot.smallIcon, slot.displayName);
    }
}

// Starts the first loaded plug-in that has no window yet and answers 1, or 0 when none could be
// started. The timer is stopped only in that second case; a timer id of 0 means there is none.
int Application::InitNextPlugin(UINT_PTR timerId)
{
    for (int i = 0; i < pluginSlotCount_; ++i) {
        PluginSlot& slot = slots_[i];
        if (slot.library && !slot.handle && CallPluginInit(slot)) {
            AdoptPlugin(i);
            return 1;
        }
    }
    if (timerId) KillTimer(mainWindow_, timerId);
    return 0;
}

// Shared by the two fixed libraries with the same Init entry. A library that was not loaded gives
// null from Bind and so counts as not started.
HWND Application::CallFixedInit(int slotIndex)
{
    PluginSlot& slot = slots_[slotIndex];
    auto init =
        Bind<PluginEntry::InitChildWindow2Proc>(slot.library, PluginEntry::kInitChildWindow2);
    if (!init) return nullptr;
    slot.handle = init(mainWindow_, session_->GetUserId(), session_->GetSectionId());
    slot.initialised = slot.handle ? 1 : 0;
    return slot.handle;
}

int Application::InitOrganisation()
{
    return CallFixedInit(kOrganisationSlot) ? 1 : 0;
}

int Application::InitCalendar()
{
    return CallFixedInit(kCalendarSlot) ? 1 : 0;
}

int Application::InitAssistant()
{
    PluginSlot& slot = slots_[kAssistantSlot];
    auto start = Bind<PluginEntry::StartAssistantProc>(slot.library, PluginEntry::kStartAssistant);
    if (!start) return 0;
    // Stays an empty string when there are no plug-ins; otherwise it is the first plug-in's file
    // name up to the dot, so ABC.DLL gives ABC.
    char name[PluginEntry::kAssistantNameSize] = {};
    if (pluginSlotCount_ > 0) SjisText::CopyUntil(name, sizeof name, slots_[0].fileName, '.');
    slot.handle =
        start(mainWindow_, name, desktop_->GetSide(), desktop_->IsAssistantShown() ? 1 : 0,
              session_->GetUserId(), splash_.Handle());
    slot.initialised = slot.handle ? 1 : 0;
    return slot.initialised;
}

// Run after the fixed libraries have been initialised, as the handles are copied here. One that
// did not start is passed with a null window. The tool buttons are made last, when all three are
// known to the layout.
void Application::HandFixedToDesktop()
{
    const int targets[kFixedLibraryCount][2] = {
        {kOrganisationSlot, DesktopSeam::kOrganisation},
        {kCalendarSlot, DesktopSeam::kCalendar},
        {kAssistantSlot, DesktopSeam::kAssistant},
    };
    for (const auto& target : targets) {
        const PluginSlot& slot = slots_[target[0]];
        desktop_->SetFixed(target[1], slot.handle, slot.largeIcon, slot.smallIcon);
    }
    desktop_->CreateToolButtons();
}

// Brings title, assistant, calendar and layout in line with the layout's current plug-in. A
// plug-in without a window gets its Init call here; if that fails the answer is 0 and nothing else
// has changed. With first equal to 1 the layout is computed but no window is placed.
int Application::ActivateCurrent(int first)
{
    const int current = desktop_->GetCurrent();
    // No plug-in is selected: the title shrinks to product and user, and this still counts as
    // success.
    if (current < 0 || current >= pluginSlotCount_) {
        SetTitle("");
        return 1;
    }
    PluginSlot& slot = slots_[current];
    if (slot.library && !slot.handle) {
        if (!CallPluginInit(slot)) return 0;
        AdoptPlugin(current);
    }
    char baseName[PluginEntry::kAssistantNameSize] = {};
    SjisText::CopyUntil(baseName, sizeof baseName, slot.fileName, '.');
    desktop_->SendToFixed(AssistantMessage::UM_ACTIVE_PLUGIN, 0, reinterpret_cast<LPARAM>(baseName),
                          DesktopSeam::kAssistant);
    const HWND window = desktop_->GetCurrentWindow();
    // The calendar is told only when the window differs from the last one attached, so activating
    // the same plug-in again sends no second attach.
    if (window != attachedWindow_) {
        desktop_->SendToFixed(CalendarMessage::UM_CALENDAR_ATTACH, 0,
                              reinterpret_cast<LPARAM>(window), DesktopSeam::kCalendar);
        attachedWindow_ = window;
    }
    SetTitle(slot.displayName);
    desktop_->ComputeLayout();
    if (first != 1) {
        desktop_->PlaceWindows();
        desktop_->LayoutToolBarFrame();
    }
    return 1;
}

// The product name, the plug-in's display name and the user's name, joined by " - ";
// parts that are empty (no plug-in, no logon) are left out.
void Application::SetTitle(const char* displayName)
{
    std::string title = kProductName;
    for (const char* part : {displayName, session_->GetUserName()}) {
        if (part[0] != '\0') title += std::string(" - ") + part;
    }
    SetWindowTextA(mainWindow_, title.c_str());
}

void Application::CallFinish(const PluginSlot& slot)
{
    if (auto finish = Bind<PluginEntry::FinishChildWindowProc>(slot.library,
                                                               PluginEntry::kFinishChildWindow)) {
        finish(slot.handle);
    }
}

// The instance mark is released first, then plug-ins and fixed libraries finish, and the session
// ends last. The libraries stay loaded; the destructor frees them.
void Application::FinishPlugins()
{
    SingleInstance::Release();
    for (int i = 0; i < pluginSlotCount_; ++i) CallFinish(slots_[i]);
    CallFinish(slots_[kOrganisationSlot]);
    CallFinish(slots_[kCalendarSlot]);
    CallFinish(slots_[kAssistantSlot]);
    session_->End();
}

// Answers 1 when work may go on. Otherwise the main window is told with SendMessage, so its
// handler has already run when 0 is returned: a demoted user leads to a new logon, the other
// results to a forced end.
int Application::CheckLogonSlot(UINT_PTR timerId)
{
    if (!logon_) return 1;
    namespace Msg = MainWindowMessage;
    switch (logon_->CheckSlot(timerId)) {
    case LogonInfo::kSlotFine: return 1;
    case LogonInfo::kDemoted: SendMessageA(mainWindow_, Msg::UM_RELOGON_REQUEST, 0, 0); return 0;
    case LogonInfo::kLoggedOffAsAdministrator:
    case LogonInfo::kSlotsUnreadable:
        SendMessageA(mainWindow_, Msg::UM_FORCED_END, ServerForcedEnd::kQuiet, 0);
        return 0;
    default: SendMessageA(mainWindow_, Msg::UM_FORCED_END, 1, 0); return 0;
    }
}

int Application::GuardOrgCommand(int code, OrgCommandBlock* block)
{
    return logon_ ? logon_->OrgCommand(code, block) : -1;
}

int Application::AdminLogon()
{
    if (!logon_) return 0;
    const bool serverMode = accessMode_ == DataAccess::kServer;
    // Already switched: answering 1 here leaves the timers and the menu as they are.
    if (serverMode && logon_->IsAdminMode()) return 1;
    timers_->SetEnabled(0);
    // An administrator display already open stays as it is.
    const bool displayOpen = !serverMode && desktop_->IsAdminDisplay();
    // Without its panel the administrator would face a locked desktop with no way back, so
    // the logon is refused as if cancelled.
    const bool panelAvailable = displayOpen || desktop_->HasAdminPanel();
    if (!panelAvailable) LogWriter(1).Write("administrator logon refused: no administration panel");
    // The order of the conditions matters: the session is switched only after the panel is known
    // to exist and the user has agreed. An open display skips the question. SwitchSlot answers 0
    // for success, hence the comparison.
    const int switched = panelAvailable &&
                         (displayOpen || ConfirmAdminCommand(IDS_VANTOR_ADMIN_LOGON_CONFIRM)) &&
                         (serverMode ? logon_->EnterServerAdminMode()
                                     : logon_->SwitchSlot(LogonSlotFile::kAdministrator) == 0);
    if (!switched) {
        timers_->SetEnabled(1);
        return 0;
    }
    if (!displayOpen && !desktop_->EnterAdminMode(1, session_->GetUserName())) {
        LogWriter(1).Write("administrator logon undone: the administration panel was not made");
        LeaveAdminLogon();
        return 0;
    }
    // Takes the administrator item off the menu. The timers stay paused until Relogon or
    // LeaveAdminDisplay starts them again.
    UpdateSystemMenu(0);
    return 1;
}

// Back to the normal user as at the end of the administrator functions; the desktop is
// unlocked and the timers resumed even when the session could not be switched back.
void Application::LeaveAdminLogon()
{
    if (Relogon()) return;
    LeaveAdminDisplay();
}

void Application::LeaveAdminDisplay()
{
    desktop_->LeaveAdminMode();
    ActivateCurrent(0);
    timers_->SetEnabled(1);
}

// Switches the session back first and touches the display only if that worked, so a 0 leaves
// desktop, timers and menu unchanged for the caller to deal with. On success the administrator
// item returns to the menu.
int Application::Relogon()
{
    if (!logon_) return 0;
    const int back = accessMode_ == DataAccess::kServer
                         ? logon_->LeaveServerAdminMode()
                         : logon_->SwitchSlot(LogonSlotFile::kInUse) == 0;
    if (!back) return 0;
    desktop_->LeaveAdminMode();
    ActivateCurrent(0);
    timers_->SetEnabled(1);
    UpdateSystemMenu(1);
    return 1;
}

// Expects an interval of 10 to 7200 seconds. It is stored unchecked, and ReadUserSettings would
// replace a value outside that range by 60 at the next start. The running timers take the new
// values at once.
void Application::SetUpdateSettings(int intervalSeconds, int autoCheckOff)
{
    updateInterval_ = intervalSeconds;
    autoCheckOff_ = autoCheckOff ? 1 : 0;
    RegistryKey registry;
    const DWORD interval = static_cast<DWORD>(updateInterval_);
    const DWORD off = static_cast<DWORD>(autoCheckOff_);
    registry.WriteBinary(kRegistrySubKey, "TimerValue", &interval, sizeof interval);
    registry.WriteBinary(kRegistrySubKey, "AutoCheckUseage", &off, sizeof off);
    timers_->SetSettings(updateInterval_, autoCheckOff_);
}

void Application::SetDateFormat(int format)
{
    // Set before anything else, as GetDatePattern and GetEraBase both read it; the other way round
    // the windows would be sent the old format.
    dateFormat_ = format;
    const std::string pattern = GetDatePattern();
    const LPARAM patternParam = reinterpret_cast<LPARAM>(pattern.c_str());
    desktop_->SendToPlugins(PluginMessage::UM_DATE_FORMAT, GetEraBase(), patternParam,
                            DesktopSeam::kAll);
    desktop_->SendToFixed(CalendarMessage::UM_DATE_FORMAT, GetEraBase(), patternParam,
                          DesktopSeam::kCalendar);
    RegistryKey registry;
    const DWORD stored = static_cast<DWORD>(dateFormat_);
    registry.WriteBinary(kRegistrySubKey, "DateFromat", &stored, sizeof stored);
}

// The administrator's logon, the clean-up and the logoff of all force users off: Cancel is the
// default, so that Enter forces nobody off.
int Application::ConfirmAdminCommand(UINT textId) const
{
    const std::string text = LoadText(instance_, textId);
    const std::string caption = LoadText(instance_, IDS_VANTOR_CONFIRM_CAPTION);
    return ShowMessageBox(mainWindow_, text.c_str(), caption.c_str(),
                          MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) == IDOK;
}

// Messages are posted, not sent, so the calling command has returned before the main window starts
// a new logon or closes.
void Application::AfterAdminRefusal(int check, UINT textId)
{
    // A slot file that could not be read was told as such: no other cause is named.
    if (check != LogonInfo::kSlotsUnreadable)
        ShellString::ShowNotice(instance_, mainWindow_, textId, MB_ICONINFORMATION);
    if (check == LogonInfo::kDemoted) {
        PostMessageA(mainWindow_, MainWindowMessage::UM_RELOGON_REQUEST, 0, 0);
    } else {
        PostMessageA(mainWindow_, WM_CLOSE, 0, 0);
    }
}

// Declining restarts the timers. After consent they stay paused on every path through here, and
// Relogon or LeaveAdminDisplay is what resumes them. In server mode the server does the work and
// cleanFolder is not called.
void Application::CleanUpData(std::function<int()> cleanFolder)
{
    timers_->SetEnabled(0);
    if (!ConfirmAdminCommand(IDS_VANTOR_CLEAN_UP_CONFIRM)) {
        timers_->SetEnabled(1);
        return;
    }
    if (accessMode_ == DataAccess::kServer) {
        OrgServer* server = organisation_->Server();
        if (!server || !server->ServerCleanup()) {
            PostMessageA(mainWindow_, MainWindowMessage::UM_RELOGON_REQUEST, 0, 0);
            return;
        }
        cleanedUp_ = 1;
        ShellString::ShowNotice(instance_, mainWindow_, IDS_VANTOR_CLEAN_UP_DONE,
                                MB_ICONINFORMATION);
        return;
    }
    // Checked after the question, since the slot may have changed while the box was open. Without
    // a logon object the result is kLoggedOff, so the lines below the refusal can use logon_
    // without another test.
    const int check = logon_ ? logon_->CheckSlot(0) : LogonInfo::kLoggedOff;
    if (check != LogonInfo::kSlotFine) {
        AfterAdminRefusal(check, IDS_VANTOR_CLEAN_UP_REFUSED);
        return;
    }
    // Users are forced off before the folder is cleaned, not after. cleanFolder may be empty, and
    // its result does not affect the notice.
    logon_->ForceLogoff(0);
    cleanedUp_ = 1;
    if (cleanFolder) cleanFolder();
    ShellString::ShowNotice(instance_, mainWindow_, IDS_VANTOR_CLEAN_UP_DONE, MB_ICONINFORMATION);
}

void Application::LogoffAllUsers()
{
    if (!ConfirmAdminCommand(IDS_VANTOR_LOGOFF_ALL_CONFIRM)) return;
    // The same guard as in CleanUpData: a missing logon object counts as logged off and ends in
    // the refusal, so ForceLogoff is reached only with a valid slot.
    const int check = logon_ ? logon_->CheckSlot(0) : LogonInfo::kLoggedOff;
    if (check != LogonInfo::kSlotFine) {
        AfterAdminRefusal(check, IDS_VANTOR_LOGOFF_ALL_REFUSED);
        return;
    }
    logon_->ForceLogoff(0);
}
