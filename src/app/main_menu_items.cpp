// Items whose operations do not exist yet return at once.
#include "app/main_menu_items.h"

void RunMainMenuItem(int item) {
  switch (item) {
    default:
      break;
  }
}
