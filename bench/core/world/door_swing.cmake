vantrel_add_bench(door_swing DEPS core)
