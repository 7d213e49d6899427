#pragma once
// The three objects an attachment dragged out of the list hands to the shell: the data object
// holding the copy's path as CF_HDROP, the drop source that follows the mouse button and
// Escape, and the format enumerator of the data object. Each is made holding no reference;
// the caller takes the first with AddRef. They live on the dialog's thread.

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

class AttachmentDataObject : public IDataObject {
public:
    // path: the file's full path (ANSI).
    explicit AttachmentDataObject(const std::string& path);
    virtual ~AttachmentDataObject() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** result) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink,
                         DWORD* connection) override;
    STDMETHODIMP DUnadvise(DWORD connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** result) override;

    // The format the object offers: CF_HDROP, content, in global memory.
    static FORMATETC HdropFormat();

private:
    ULONG references_ = 0;
    std::string path_;
};

class AttachmentDropSource : public IDropSource {
public:
    virtual ~AttachmentDropSource() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    STDMETHODIMP GiveFeedback(DWORD effect) override;

private:
    ULONG references_ = 0;
};

class AttachmentFormatEnumerator : public IEnumFORMATETC {
public:
    // Holds owner while it is referenced: each AddRef and Release of the enumerator is one
    // of owner too.
    AttachmentFormatEnumerator(const std::vector<FORMATETC>& formats, IUnknown* owner,
                               size_t position = 0);
    virtual ~AttachmentFormatEnumerator() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
    STDMETHODIMP Skip(ULONG count) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP Clone(IEnumFORMATETC** result) override;

private:
    ULONG references_ = 0;
    std::vector<FORMATETC> formats_;
    IUnknown* owner_;
    size_t position_;
};
