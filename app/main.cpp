#include "app/application.h"
// The game counts its heap allocations for --stats.
#include "platform/core/counting_operator_new.h"

int main(int argc, char** argv) { return jg::Application::Main(argc, argv); }
