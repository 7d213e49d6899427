#pragma once

// Root of the container class tree. Its table of virtual operations has the deleting
// destructor first, so an object created in one module (EXE or DLL) is always freed by
// that module's own code, whoever calls delete on it.
class BaseObject {
public:
    BaseObject() = default;
    virtual ~BaseObject();

    // Kept so that derived tables have the same shape; nothing calls it.
    virtual void Reserved();

    BaseObject(const BaseObject&) = delete;
    BaseObject& operator=(const BaseObject&) = delete;
};
