/*
 * Constructs the application before run() creates any window, since Qt widgets need one.
 */
#include "project1/exhibition.h"
#include "project1/exhibitionapplication.h"

int main(int argc, char* argv[])
{
    ExhibitionApplication application(argc, argv);
    return exhibition::run();
}
