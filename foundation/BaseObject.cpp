/*
 * Gives the destructor and the reserved virtual their single out-of-line definitions.
 */
#include "foundation/BaseObject.h"

BaseObject::~BaseObject() = default;

void BaseObject::Reserved() {}
