#pragma once
// What Python's jsonschema says of a JSON file against one of the schemas in docs/.
#include <string>

#include "support/temp_folder.h"

// "" when file (in folder) is valid by the schema at schemaPath, else why not.
std::string SchemaErrors(const TempFolder& folder, const std::string& schemaPath, const std::string& file);
