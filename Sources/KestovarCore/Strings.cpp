/*
 * Defines the core string table, constant-initialised before any dynamic initialiser runs.
 */
#include "KestovarCore/Strings.h"

namespace KestovarCore {
constinit LocalizedTable t{"Kestovar_KestovarCore"};
}
