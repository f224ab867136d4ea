package quiltora.jvmtest;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

// Starts the stand-in host the way an app runs: its classes come from a class loader of their own,
// which the system class loader (all that natively attached threads see) cannot reach.
public class HostLauncher {
    public static ClassLoader start(String hostClassDir, String hostPackage, String library) throws Exception {
        URL[] path = {new File(hostClassDir).toURI().toURL()};
        ClassLoader loader = new URLClassLoader(path, HostLauncher.class.getClassLoader());
        Class<?> host = Class.forName(hostPackage + ".HostLibrary", true, loader);
        host.getMethod("load", String.class).invoke(null, library);
        return loader;
    }
}
