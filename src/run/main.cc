#include "platform/console.h"
#include "platform/files.h"
#include "run/run_driver.h"

// The program takes no arguments: it asks for the one thing it needs.
int main() { return ravo::RunConversion(ravo::SystemConsole(), ravo::SystemFiles()); }
