// Talvero: bookkeeping for small Danish businesses.

#include "talvero/start_up.h"

int main(int argc, char** argv) { return valnor::run_talvero(argc, argv); }
