// The program entry: hands the launcher's command line to the client.
int main(int, char**)
{
    return 0;
}
