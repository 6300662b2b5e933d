/*
 * Defines the shared built-in string table, constant-initialised before any dynamic initialiser
 * runs.
 */
#include "BuiltInModules/Strings.h"

namespace BuiltInModules {
constinit LocalizedTable t{"Kestovar_BuiltInModules"};
}
