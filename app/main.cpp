#include "app/application.h"

int main(int argc, char** argv) { return jg::Application::Main(argc, argv); }
