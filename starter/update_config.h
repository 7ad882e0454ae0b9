/* update.ini of raskett: section "updateKestro" with the splash bitmaps and the tool package. */
#ifndef RASKETT_UPDATE_CONFIG_H
#define RASKETT_UPDATE_CONFIG_H

typedef struct {
    char* initImg;     /* splash bitmap */
    char* initSCImg;   /* splash bitmap for a simplified-Chinese user interface */
    char* zipFilePath; /* the tool package */
} tUpdateKestroConfig;

extern tUpdateKestroConfig _gp_stUpdateKestroConfig;

/* inih callback: stores a copy of the three keys of "updateKestro" (1), declines the rest (0). */
int handler(void* user, const char* section, const char* name, const char* value);

/* Reads the ini file into `config`: 0, or -1 when it cannot be read. */
int updateKestro_ConfigRead(const char* path, tUpdateKestroConfig* config);

void updateKestro_ConfigFree(tUpdateKestroConfig* config);

#endif
