#pragma once

#include <typeinfo>

#include <QString>

// The readable name of a runtime type, without namespaces' mangling.
QString typeName(const std::type_info &type);
