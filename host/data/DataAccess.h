#pragma once
// ACCESS_MODE of "FERROWYN.INI": where the shared data lives.

namespace DataAccess {

const int kFolder = 1;  // a folder of data files that every PC reaches
const int kServer = 2;  // the data server over TCP

}  // namespace DataAccess
