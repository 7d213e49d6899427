/*
 * Supplies the COM objects for dragging one file by its path: a data object that offers the path
 * as CF_HDROP, an enumerator that lists this single format, and a drop source that decides when
 * the drag ends. A target asks for the format, then GetData builds a fresh memory block on each
 * call and hands it over. All three count their own references and delete themselves at zero, so
 * they must be created with new; the enumerator also keeps its data object alive.
 */
#include "plugins/messages/maildialogs/AttachmentDragObjects.h"

#include <shlobj.h>

#include <cstring>
#include <new>

namespace {

// A window of another program answers the hit test within this, or counts as not hit.
const UINT kHitTestWait = 200;

bool IsHdrop(const FORMATETC& format)
{
    // tymed is a set of flags, so a caller that accepts other media besides global memory still
    // matches.
    return format.cfFormat == CF_HDROP && format.dwAspect == DVASPECT_CONTENT &&
           (format.tymed & TYMED_HGLOBAL) != 0;
}

// 1 unless the window under the point answers that the point is in its client area.
BOOL OutsideClient(POINT at)
{
    HWND window = WindowFromPoint(at);
    DWORD_PTR hit = HTNOWHERE;
    // WM_NCHITTEST takes screen coordinates, so the cursor position goes in unconverted. A timeout
    // makes the call return 0, which counts as outside.
    if (window != nullptr &&
        SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y), SMTO_ABORTIFHUNG,
                            kHitTestWait, &hit) != 0 &&
        hit == HTCLIENT) {
        return FALSE;
    }
    return TRUE;
}

}  // namespace

AttachmentDataObject::AttachmentDataObject(const std::string& path) : path_(path) {}

FORMATETC AttachmentDataObject::HdropFormat()
{
    FORMATETC format = {};
    format.cfFormat = CF_HDROP;
    format.ptd = nullptr;
    format.dwAspect = DVASPECT_CONTENT;
    // -1 asks for the whole of the data, the usual index for content.
    format.lindex = -1;
    format.tymed = TYMED_HGLOBAL;
    return format;
}

STDMETHODIMP AttachmentDataObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) return E_POINTER;
    // Both ids give the same pointer, as COM requires for comparing identities, and the caller
    // receives a reference of its own.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) AttachmentDataObject::AddRef()
{
    // A plain increment, not an interlocked one, so references must be taken and released on one
    // thread.
    return ++references_;
}

STDMETHODIMP_(ULONG) AttachmentDataObject::Release()
{
    // The count is copied because the member is gone after delete this.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

// A DROPFILES block as the shell builds it: the header, the path with its NUL, one more NUL.
STDMETHODIMP AttachmentDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (format == nullptr || medium == nullptr || !IsHdrop(*format) || path_.empty())
        return DV_E_FORMATETC;
    // A path of 8 characters gives 9 bytes with its NUL and 10 after the header; the tenth, which
    // ends the list of files, stays zero from GMEM_ZEROINIT.
    const size_t pathBytes = path_.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE,
                                sizeof(DROPFILES) + pathBytes + 1);
    if (block == nullptr) return E_OUTOFMEMORY;
    auto* files = static_cast<DROPFILES*>(GlobalLock(block));
    if (files == nullptr) {
        // The medium does not own the block yet, so it must be freed here.
        GlobalFree(block);
        return E_OUTOFMEMORY;
    }
    files->pFiles = sizeof(DROPFILES);
    GetCursorPos(&files->pt);
    files->fNC = OutsideClient(files->pt);
    // The path is written in single-byte characters; TRUE would make the target read it as UTF-16.
    files->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), path_.c_str(), pathBytes);
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    // With no release object named, the receiver frees the block through ReleaseStgMedium, so it
    // must not be kept or freed here.
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

STDMETHODIMP AttachmentDataObject::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

STDMETHODIMP AttachmentDataObject::QueryGetData(FORMATETC* format)
{
    return format != nullptr && IsHdrop(*format) ? S_OK : S_FALSE;
}

STDMETHODIMP AttachmentDataObject::GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out)
{
    if (in == nullptr || out == nullptr) return E_INVALIDARG;
    // The interface wants this pointer cleared even when no canonical format is given.
    out->ptd = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP AttachmentDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

STDMETHODIMP AttachmentDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** result)
{
    if (result == nullptr) return E_INVALIDARG;
    *result = nullptr;
    if (direction == DATADIR_SET) return E_NOTIMPL;
    if (direction != DATADIR_GET) return E_INVALIDARG;
    auto* enumerator = new (std::nothrow) AttachmentFormatEnumerator(
        std::vector<FORMATETC>{HdropFormat()}, static_cast<IDataObject*>(this));
    if (enumerator == nullptr) return E_OUTOFMEMORY;
    // Gives the caller its reference, and through the enumerator's own AddRef takes one on this
    // data object too.
    enumerator->AddRef();
    *result = enumerator;
    return S_OK;
}

STDMETHODIMP AttachmentDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP AttachmentDataObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP AttachmentDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP AttachmentDropSource::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
        *object = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) AttachmentDropSource::AddRef()
{
    return ++references_;
}

STDMETHODIMP_(ULONG) AttachmentDropSource::Release()
{
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP AttachmentDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    // Escape is tested first, so it cancels even if the button is released at the same moment.
    // Otherwise the drag goes on while the left button is held, and its release drops.
    if (escapePressed) return DRAGDROP_S_CANCEL;
    return (keyState & MK_LBUTTON) != 0 ? S_OK : DRAGDROP_S_DROP;
}

STDMETHODIMP AttachmentDropSource::GiveFeedback(DWORD)
{
    // Leaves the drawing of the cursors to OLE.
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

// Takes no reference on the owner; the first AddRef does that, so a new enumerator needs one at
// once.
AttachmentFormatEnumerator::AttachmentFormatEnumerator(const std::vector<FORMATETC>& formats,
                                                       IUnknown* owner, size_t position)
    : formats_(formats), owner_(owner), position_(position)
{
}

STDMETHODIMP AttachmentFormatEnumerator::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumFORMATETC)) {
        *object = static_cast<IEnumFORMATETC*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) AttachmentFormatEnumerator::AddRef()
{
    // Each reference on the enumerator is matched by one on the owner, which therefore cannot go
    // away first.
    owner_->AddRef();
    return ++references_;
}

STDMETHODIMP_(ULONG) AttachmentFormatEnumerator::Release()
{
    // Kept in a local because delete this takes the member with it; the owner is released last, as
    // that may destroy it in turn.
    IUnknown* owner = owner_;
    const ULONG left = --references_;
    if (left == 0) delete this;
    owner->Release();
    return left;
}

STDMETHODIMP AttachmentFormatEnumerator::Next(ULONG count, FORMATETC* formats, ULONG* fetched)
{
    // Without fetched, a caller asking for several formats could not learn how many it got; for a
    // single one the result code is enough.
    if (fetched == nullptr && count > 1) return E_POINTER;
    if (fetched != nullptr) *fetched = 0;
    if (formats == nullptr || position_ >= formats_.size()) return S_FALSE;
    ULONG copied = 0;
    while (copied < count && position_ < formats_.size()) formats[copied++] = formats_[position_++];
    if (fetched != nullptr) *fetched = copied;
    return S_OK;
}

STDMETHODIMP AttachmentFormatEnumerator::Skip(ULONG count)
{
    if (position_ + count >= formats_.size()) return S_FALSE;
    position_ += count;
    return S_OK;
}

STDMETHODIMP AttachmentFormatEnumerator::Reset()
{
    position_ = 0;
    return S_OK;
}

STDMETHODIMP AttachmentFormatEnumerator::Clone(IEnumFORMATETC** result)
{
    if (result == nullptr) return E_INVALIDARG;
    // The copy goes on from the current position and shares the owner, on which its first AddRef
    // takes a reference.
    auto* copy = new (std::nothrow) AttachmentFormatEnumerator(formats_, owner_, position_);
    if (copy == nullptr) {
        *result = nullptr;
        return E_OUTOFMEMORY;
    }
    copy->AddRef();
    *result = copy;
    return S_OK;
}
