// Runs in the page's head, before the body is drawn.
import { applySavedSettings } from "./display_settings.js";

applySavedSettings();
