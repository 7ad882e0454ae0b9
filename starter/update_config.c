#include "update_config.h"

#include <ini.h>
#include <stdlib.h>
#include <string.h>

#include "file_system.h"

tUpdateKestroConfig _gp_stUpdateKestroConfig;

static const char gp_szSection[] = "updateKestro";

/* Replaces *field by a copy of value; a key given twice keeps its last value. */
static int updateKestro_ConfigStore(char** field, const char* value) {
    char* copy = malloc(strlen(value) + 1);
    if (copy == NULL) {
        return 0;
    }
    strcpy(copy, value);
    free(*field);
    *field = copy;
    return 1;
}

int handler(void* user, const char* section, const char* name, const char* value) {
    tUpdateKestroConfig* config = user;
    if (strcmp(section, gp_szSection) != 0) {
        return 0;
    }
    if (strcmp(name, "initImg") == 0) {
        return updateKestro_ConfigStore(&config->initImg, value);
    }
    if (strcmp(name, "initSCImg") == 0) {
        return updateKestro_ConfigStore(&config->initSCImg, value);
    }
    if (strcmp(name, "zipFilePath") == 0) {
        return updateKestro_ConfigStore(&config->zipFilePath, value);
    }
    return 0;
}

int updateKestro_ConfigRead(const char* path, tUpdateKestroConfig* config) {
    FILE* file = starter_open_file(path, "r");
    int result;
    if (file == NULL) {
        return -1;
    }
    /* A positive result is the first line the handler declined: only a warning. */
    result = ini_parse_file(file, handler, config);
    fclose(file);
    return result < 0 ? -1 : 0;
}

void updateKestro_ConfigFree(tUpdateKestroConfig* config) {
    free(config->initImg);
    free(config->initSCImg);
    free(config->zipFilePath);
    config->initImg = config->initSCImg = config->zipFilePath = NULL;
}
