/*
 * Runs a short Python script in a child process to validate a JSON file against a schema, and
 * returns its output as the reason when it fails.
 */
#include "tests/app/schema_errors.h"

#include "support/child_process.h"

std::string SchemaErrors(const TempFolder& folder, const std::string& schemaPath, const std::string& file) {
  const char* const check =
      "import json, sys, jsonschema\n"
      "schema = json.load(open(sys.argv[1]))\n"
      "jsonschema.Draft7Validator.check_schema(schema)\n"
      "errors = [f'{list(e.absolute_path)}: {e.message}' for e in\n"
      "          jsonschema.Draft7Validator(schema).iter_errors(json.load(open(sys.argv[2])))]\n"
      "print('\\n'.join(errors))\n"
      "sys.exit(1 if errors else 0)\n";
  const ProcessRun run = RunProgram({PYTHON3_PATH, "-c", check, schemaPath, file}, folder.Path());
  // Schema errors come on out, a Python traceback on err.
  return run.status == 0 ? "" : run.out + run.err;
}
