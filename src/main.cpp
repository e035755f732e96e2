// The program entry: hands the launcher's command line to the client.
#include "app/WinMain.h"

int main(int argc, char** argv)
{
    return WinMain(argc, argv);
}
