"""The rigid body and ship physics blocks of a ship definition, shared by the ship generators.

A motion is (mass, top speed, linear acceleration, strafe acceleration, linear deceleration,
angular acceleration, angular deceleration, roll rate, largest roll). Speeds are units per second,
accelerations units per second squared; the four angular values are degrees (per second, per second
squared), as the definition files hold them."""


def rigid_body_lines(motion):
    return [f"mass {motion[0]:f}"]


def ship_physics_lines(motion):
    _, speed, accel, strafe, decel, ang_accel, ang_decel, roll_rate, roll_angle = motion
    return [f"maxAccelerationLinear {accel:f}", f"maxAccelerationStrafe {strafe:f}",
            f"maxDecelerationLinear {decel:f}", f"maxAccelerationAngular {ang_accel:f}",
            f"maxDecelerationAngular {ang_decel:f}", f"maxSpeedLinear {speed:f}", f"maxRollRate {roll_rate:f}",
            f"maxRollAngle {roll_angle:f}"]


# The two blocks together, for definitions that hold nothing between them.
def motion_lines(motion):
    return rigid_body_lines(motion) + ship_physics_lines(motion)
