#include "app/zvruler.h"

int main(int argc, char **argv)
{
    return runZvRuler(argc, argv);
}
