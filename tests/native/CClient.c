/* The header as a C program sees it (C11, pedantic): open a simulated cluster, list it. */
#include "quenrix.h"

#include <stdio.h>

int main(void)
{
    QX_Text error;
    if (QX_Open("sim:1?devices=3", &error) != 0) {
        fprintf(stderr, "%s\n", error.text);
        return 1;
    }
    QX_Text id;
    QX_GetCluster(0, &id);
    QX_SAddress master = {id.text, 0};
    QX_SDevice devices[8];
    uint8_t cnt = 8;
    const int ok = QX_GetClusters(NULL, 0) == 1 && QX_Enumerate(master, devices, &cnt) == QX_SUCCESS;
    printf("%s %u\n", id.text, (unsigned)cnt);
    QX_Close();
    return ok ? 0 : 1;
}
